#pragma once

/// \file
/// The graphics engine's GL widget base, the base of Vesk::Device.

#include "HostGlobal.h"

#include <QtOpenGL/QGLWidget>

namespace KoGe {

/// The graphics engine's GL widget base, which supplies its own paint engine. Vesk::Device
/// derives from it and tells Devices apart with dynamic_cast: its type information is exported.
class HOST_EXPORT PaintbufferObject : public QGLWidget
{
public:
    /// The GL widget with that \a format, \a parent and share widget; it leaves its new GL
    /// context for the derived class to make current.
    PaintbufferObject(const QGLFormat &format, QWidget *parent, const QGLWidget *shareWidget);
    ~PaintbufferObject() override; ///< Destroys the widget and its GL context.

    /// The paint engine of painters opened on the widget.
    QPaintEngine *paintEngine() const override;

protected:
    /// The widget's event handling, which Vesk::Device passes every event on to.
    bool event(QEvent *e) override;
};

} // namespace KoGe
