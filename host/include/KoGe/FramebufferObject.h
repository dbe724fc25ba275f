#pragma once

#include "HostGlobal.h"

#include <QtOpenGL/QGLFramebufferObject>

namespace KoGe {

// The graphics engine's framebuffer object: a QGLFramebufferObject of the requested size.
class HOST_EXPORT FramebufferObject : public QGLFramebufferObject
{
public:
    FramebufferObject(int width, int height, const QGLFramebufferObjectFormat &format);
    ~FramebufferObject() override;
};

} // namespace KoGe
