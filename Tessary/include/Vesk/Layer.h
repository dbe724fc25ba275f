#pragma once

/// \file
/// Vesk::Layer, a content-less item that groups and stacks.

#include "Vesk/Global.h"

#include <QtWidgets/QGraphicsItem>

namespace Vesk {

/// A content-less container item: a place in the stacking order with a visibility of its own.
///
/// A Scene has two layers, background() and foreground(); the host places its own items under
/// them as children. A layer draws nothing and has no area of its own (the flag
/// \c QGraphicsItem::ItemHasNoContents is set). It owns its children under Qt's item rules,
/// and a layer in a scene is deleted by the scene. It is not a \c QObject and is used on the
/// GUI thread only.
class TESSARY_EXPORT Layer : public QGraphicsItem
{
public:
    /// Constructs a visible layer under \a parent (null for none) with
    /// \c QGraphicsItem::ItemHasNoContents set.
    explicit Layer(QGraphicsItem *parent = nullptr);
    /// Destroys the layer and, under Qt's item rules, its children.
    ~Layer() override;

    /// Returns the empty rectangle \c QRectF(0, 0, 0, 0): the layer has no area of its own;
    /// its children keep theirs.
    QRectF boundingRect() const override;
    /// Draws nothing; the painter is left untouched.
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    /// Makes the layer visible.
    ///
    /// With \a notify true this is \c QGraphicsItem::show(), with all of Qt's processing: item
    /// changes, a repaint request, and the children that were not explicitly hidden shown
    /// again. With \a notify false only the layer's own visible flag is set: no item change, no
    /// repaint request, and the children's flags stay as they are; the change shows at the next
    /// repaint that something else causes. Hides the parameterless \c QGraphicsItem::show().
    void show(bool notify);
    /// Makes the layer invisible.
    ///
    /// With \a notify true this is \c QGraphicsItem::hide(), with all of Qt's processing: item
    /// changes, a repaint request, the children hidden, and focus, mouse grab and selection
    /// given up. With \a notify false only the layer's own visible flag is cleared: no item
    /// change, no repaint request, and the children, focus, grabs and selection stay as they
    /// are. Hides the parameterless \c QGraphicsItem::hide().
    void hide(bool notify);
};

} // namespace Vesk
