#pragma once

/// \file
/// The graphics engine's framebuffer object.

#include "HostGlobal.h"

#include <QtOpenGL/QGLFramebufferObject>

/// The graphics engine's classes.
namespace KoGe {

/// The graphics engine's framebuffer object: a QGLFramebufferObject of the requested size.
/// Tessary's ground buffers are made with new and deleted through QGLFramebufferObject *.
class HOST_EXPORT FramebufferObject : public QGLFramebufferObject
{
public:
    /// A framebuffer object of \a width by \a height with the attachments of \a format.
    FramebufferObject(int width, int height, const QGLFramebufferObjectFormat &format);
    ~FramebufferObject() override; ///< Releases it; a GL context of its share group is current.
};

} // namespace KoGe
