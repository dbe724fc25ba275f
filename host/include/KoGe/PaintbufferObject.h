#pragma once

#include "HostGlobal.h"

#include <QtOpenGL/QGLWidget>

namespace KoGe {

// The graphics engine's GL widget base, which supplies its own paint engine.
class HOST_EXPORT PaintbufferObject : public QGLWidget
{
public:
    PaintbufferObject(const QGLFormat &format, QWidget *parent, const QGLWidget *shareWidget);
    ~PaintbufferObject() override;

    QPaintEngine *paintEngine() const override;

protected:
    bool event(QEvent *e) override;
};

} // namespace KoGe
