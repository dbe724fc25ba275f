// What Tessary needs of KoGe/FramebufferObject.h. The "//|" lines are that header as the
// integration guide gives it; each TESSARY_NEED row names, after "//", the declaration its
// checks stand for.
// clang-format off
#include "../Need.h"

#include <KoGe/FramebufferObject.h>

//| #pragma once
//|
//| #include "HostGlobal.h"
//|
//| #include <QtOpenGL/QGLFramebufferObject>
//|
//| namespace KoGe {
//|
//| // The graphics engine's framebuffer object: a QGLFramebufferObject of the requested size.
//| // Tessary creates its ground buffers with new and deletes them through QGLFramebufferObject *.
#if TESSARY_NEED(1) // class KoGe::FramebufferObject : public QGLFramebufferObject;
//| class HOST_EXPORT FramebufferObject : public QGLFramebufferObject
static_assert(std::is_convertible<KoGe::FramebufferObject *, QGLFramebufferObject *>::value,
    "KoGe::FramebufferObject is a public QGLFramebufferObject");
#endif
//| {
//| public:
#if TESSARY_NEED(2) // KoGe::FramebufferObject::FramebufferObject(int width, int height, const QGLFramebufferObjectFormat &format);  // public
//|     FramebufferObject(int width, int height, const QGLFramebufferObjectFormat &format);
static_assert(std::is_constructible<KoGe::FramebufferObject, int, int, const QGLFramebufferObjectFormat &>::value,
    "KoGe::FramebufferObject(int, int, const QGLFramebufferObjectFormat &)");
#endif
//|     ~FramebufferObject() override;
//| };
//|
//| } // namespace KoGe
