#pragma once

/// \file
/// Vesk::Device, the GL widget of a viewport.

#include "Vesk/Global.h"

#include "KoGe/PaintbufferObject.h"

namespace KoDi {
class Context;
}

namespace Vesk {

/// The GL widget of a viewport, paired with one display-kernel rendering context.
///
/// A Device is a \c QGLWidget, reached through the host graphics engine's
/// \c KoGe::PaintbufferObject, that owns one \c KoDi::Context for its whole life. It creates
/// that kernel context while its own GL context is current and always makes it current right
/// after the GL context. Set it as the viewport of a \c QGraphicsView
/// (\c QAbstractScrollArea::setViewport() takes ownership) and bracket the view's repaints
/// with System::enterPaint() and System::leavePaint().
///
/// The Device draws nothing by itself: painters opened on it use the graphics engine's paint
/// engine, and the display kernel draws through the kernel context. It has no meta-object of
/// its own, so \c qobject_cast cannot tell a Device from a plain \c QGLWidget; use
/// \c dynamic_cast. It never emits System::deviceCreated or System::deviceDestroyed.
///
/// Like every widget, a Device is created, used and destroyed on the GUI thread. Which GL
/// context and which kernel context are current is per-thread state: every context call here
/// acts on the calling thread.
class TESSARY_EXPORT Device : public KoGe::PaintbufferObject
{
public:
    /// Constructs the GL widget with \a format, \a parent and \a shareWidget (which may be
    /// null), makes its GL context current, creates its kernel context and makes that current.
    ///
    /// The kernel context shares with the kernel context of \a shareWidget when that widget is
    /// itself a Device; a share widget that is a plain \c QGLWidget shares GL objects only,
    /// and the kernel context then has no share partner. Give every further Device of the
    /// process the first one as share widget, so that they share the ground buffers.
    ///
    /// On return the new GL context and the new kernel context are current on the calling
    /// thread. If creating the kernel context throws, the exception leaves the constructor and
    /// no half-built Device remains. The widget's background is not auto-filled.
    explicit Device(const QGLFormat &format = QGLFormat::defaultFormat(), QWidget *parent = nullptr,
        const QGLWidget *shareWidget = nullptr);

    /// Deletes the kernel context while this Device's GL context is current (making it current
    /// first if another one is), then releases the GL context.
    ///
    /// Afterwards no GL context is current on the calling thread: make another Device's
    /// contexts current (makeContextCurrent()) before further GL or kernel work. Call
    /// System::exit() before the last Device goes.
    ~Device() override;

    /// Returns the Device's kernel rendering context.
    ///
    /// The context is owned by the Device; the pointer is the same and not null from the end
    /// of the constructor to the start of the destructor. Do not delete it.
    KoDi::Context *getDiContext() const;

    /// Makes the widget's GL context current, then the kernel context, on the calling thread.
    ///
    /// Call it at the start of each repaint of the view, before System::enterPaint(), and
    /// before System::init(), System::resizeGroundBuffer() or System::exit(). The kernel context
    /// is never made current alone.
    void makeContextCurrent();

    /// Switches automatic buffer swapping after painting on or off; widget updates are left
    /// as they are.
    ///
    /// With \a on false the frame stays in the back buffer after painting, where
    /// \c grabFrameBuffer() reads it, until the host swaps the buffers itself
    /// (\c swapBuffers()). The last call of this function or setUpdatesEnabled() wins.
    void setPresentEnabled(bool on);

    /// Switches automatic buffer swapping and Qt's widget updates together.
    ///
    /// Not virtual: it hides \c QWidget::setUpdatesEnabled(), so called through a \c QWidget
    /// pointer only Qt's part runs and buffer swapping is left as it is.
    void setUpdatesEnabled(bool on);

protected:
    /// Passes \a e to the graphics engine's event handling and returns its result, except for
    /// an update request that arrives while a painter is active on this Device.
    ///
    /// Such a request is handled with the widget's visible flag lowered, and the flag is then
    /// restored, so that Qt starts no repaint of the Device in the middle of its painting; the
    /// function then returns true.
    bool event(QEvent *e) override;

private:
    Q_DISABLE_COPY(Device)

    KoDi::Context *diContext = nullptr;
};

} // namespace Vesk
