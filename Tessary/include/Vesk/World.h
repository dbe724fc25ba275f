#pragma once

/// \file
/// Vesk::World, the item the display kernel paints.

#include "Vesk/Global.h"

#include "VsUiEvent.h"

#include <QtWidgets/QGraphicsItem>

namespace Vesk {

/// The item the display kernel paints, and through which the scene's input reaches the host
/// as \c _VsUiEvent records.
///
/// Each Scene creates one World under its background layer and keeps its bounding rectangle
/// equal to the scene rectangle; hosts reach it through Scene::world(). Painting it hands the
/// whole drawing to the kernel.
///
/// Qt's hover, mouse, wheel and key events on the world each become at most one record,
/// passed synchronously to the handler installed with setEventHandler(). Every byte of a
/// record is defined; fields that its type does not use are 0. Pointer records (types 12,
/// 13, 15, 16, 17) carry the scene position in Qt's scene coordinates, truncated toward zero
/// (\c sceneX, \c sceneY); the kernel-frame position (\c x, \c y): the device pixel under
/// the pointer (the scene position times the device pixel ratio of the widget the event came
/// through, else of the scene's first view, else 1) less the display origin that the kernel
/// publishes, truncated toward zero; and \c flags: 0x01 left button held (not for hover moves),
/// 0x04 Shift, 0x08 Control, 0x20 Alt.
/// No override calls the base handler or changes the event's acceptance, so a press of any
/// button makes the world the mouse grabber and wheel and key events stop at it.
///
/// A World is not a \c QObject; it accepts hover events, is focusable (it receives keys
/// while it has the focus) and is used on the GUI thread only.
class TESSARY_EXPORT World : public QGraphicsItem
{
public:
    /// Constructs a world under \a parent with a null bounding rectangle and no event
    /// handler. It accepts hover events and its flags are exactly
    /// \c QGraphicsItem::ItemIsFocusable.
    explicit World(QGraphicsItem *parent = nullptr);
    /// Destroys the item; the event handler is neither called nor cleared.
    ~World() override;

    /// Returns the rectangle last given to setBoundingRect(), unchanged; the null rectangle
    /// until the scene first sets it.
    QRectF boundingRect() const override;
    /// Lets the kernel draw the world: \c diEnterPaint(0, 0, width, height),
    /// \c diDrawWorld(), \c diLeavePaint(0, 0, width, height), with the bounding rectangle's
    /// size in device pixels of the painting widget: each length truncated toward zero, then
    /// times that widget's device pixel ratio (its window's \c QWindow::devicePixelRatio(), by
    /// which Qt sizes the GL drawable; the painter's device's when \a widget is null, 1 when
    /// neither has one) and rounded to nearest as Qt sizes the GL viewport. At ratio 1 the
    /// truncated length itself.
    ///
    /// When the ratio of the scene's first view no longer gives the size that the kernel last
    /// got from setBoundingRect() (the scene was given a view after its world was sized, or
    /// the ratio changed), the kernel is first resized again, as setBoundingRect() would, in
    /// the scene's document. The painting widget is then watched for a move to another screen:
    /// on one, the kernel size of every world shown there follows at once.
    ///
    /// The arguments are not used and the painter's state is neither saved nor restored. Qt
    /// calls it while painting a view, with the view's GL context current; the kernel draws
    /// in its current context, which the host's bracket around the repaint makes the view
    /// Device's (Device::makeContextCurrent()).
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    /// Announces the geometry change, gives the kernel the new size
    /// (\c diWinResize(0, 0, width, height)) and stores \a rect whole.
    ///
    /// The size is in device pixels of the first view of the item's scene: each length
    /// truncated toward zero, then times its viewport's device pixel ratio and rounded to
    /// nearest, as Qt sizes that viewport's GL drawable, so that a world as large as the
    /// viewport is given exactly the GL viewport's size. With no scene or no view the ratio
    /// is 1, and the size is the truncated rectangle's.
    ///
    /// The rectangle is neither compared with the old one nor normalised: each call resizes.
    /// The kernel's resize acts on its current display environment. The Scene calls this on
    /// activation and on each scene-rectangle change; hosts set the scene rectangle instead.
    /// No GL context is needed.
    void setBoundingRect(const QRectF &rect);
    /// Installs \a handler as the receiver of this world's records, replacing any earlier
    /// one; null uninstalls. Nothing else happens.
    ///
    /// The handler is a plain function, not owned. It is called on the GUI thread inside Qt's
    /// event delivery; the record it gets lives on the library's stack and is valid only
    /// during the call, so a handler that keeps it copies it.
    void setEventHandler(void (*handler)(_VsUiEvent *));

protected:
    /// Hands the host a record of type 18 (pointer entered); no repaint is caused.
    void hoverEnterEvent(QGraphicsSceneHoverEvent *event) override;
    /// Hands the host a pointer record of type 12 (moved), whose \c flags carry modifiers only,
    /// unless the screen position equals the event's last screen position.
    void hoverMoveEvent(QGraphicsSceneHoverEvent *event) override;
    /// Hands the host a record of type 19 (pointer left); no repaint is caused.
    void hoverLeaveEvent(QGraphicsSceneHoverEvent *event) override;
    /// Hands the host a key record of type 11 (pressed) with \c keyUp 0, \c virtualKey the
    /// event's \c nativeVirtualKey() and \c keyCount its \c count().
    ///
    /// The native virtual key is the platform's code: a Windows virtual-key code on Windows,
    /// an X keysym on X11. Auto-repeated presses are passed on like others.
    void keyPressEvent(QKeyEvent *event) override;
    /// Hands the host a key record of type 10 (released) with \c keyUp 1; otherwise as
    /// keyPressEvent().
    void keyReleaseEvent(QKeyEvent *event) override;
    /// Hands the host a pointer record of type 16 (pressed) with \c button 2, 5 or 8 for the
    /// left, middle or right button; a press of any other button gives no record.
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    /// Hands the host a pointer record of type 12 (moved) while the world holds the mouse grab,
    /// unless the screen position equals the event's last screen position.
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    /// Hands the host a pointer record of type 15 (released) with \c button 1, 4 or 7 for the
    /// left, middle or right button; a release of any other button gives no record.
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    /// Hands the host a pointer record of type 17 (double-clicked) with \c button 3, whichever
    /// button it was; the second press of a double click is reported only so.
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event) override;
    /// Hands the host a wheel record of type 13 with \c delta the event's \c delta(), for
    /// either orientation; the view does not scroll.
    void wheelEvent(QGraphicsSceneWheelEvent *event) override;

private:
    QRectF m_boundingRect;
    void (*m_handler)(_VsUiEvent *) = nullptr;
};

} // namespace Vesk
