#pragma once

// What GL itself says is alive, for the leak checks of the fault and cycle tests.

#include <QtCore/QSet>
#include <QtGui/QOpenGLContext>
#include <QtGui/QOpenGLFunctions>
#include <QtOpenGL/QGLFramebufferObject>

#include "Vesk/System.h"

namespace GlProbe {

struct Names
{
    QSet<GLuint> textures;
    QSet<GLuint> framebuffers;
};

inline QOpenGLFunctions *gl()
{
    QOpenGLContext *context = QOpenGLContext::currentContext();
    return context ? context->functions() : nullptr;
}

// Every texture and framebuffer name up to `upTo` that GL reports as an object. Mesa hands
// out small names and reuses freed ones, so a scan of the low range sees every one we made.
inline Names live(GLuint upTo = 1024)
{
    Names names;
    QOpenGLFunctions *f = gl();
    for (GLuint name = 1; f && name <= upTo; ++name) {
        if (f->glIsTexture(name))
            names.textures.insert(name);
        if (f->glIsFramebuffer(name))
            names.framebuffers.insert(name);
    }
    return names;
}

// The GL names the System holds right now: its own textures and those of both buffers.
inline void collect(const Vesk::System *system, Names &into)
{
    for (GLuint t : { system->backgroundColorTexture(), system->backgroundDepthTexture() }) {
        if (t)
            into.textures.insert(t);
    }
    for (const QGLFramebufferObject *fbo : { system->background(), system->foreground() }) {
        if (!fbo)
            continue;
        into.framebuffers.insert(fbo->handle());
        if (fbo->texture())
            into.textures.insert(fbo->texture());
    }
}

// Names of `names` that GL still reports alive.
inline Names stillAlive(const Names &names)
{
    Names alive;
    QOpenGLFunctions *f = gl();
    for (GLuint t : names.textures) {
        if (f->glIsTexture(t))
            alive.textures.insert(t);
    }
    for (GLuint b : names.framebuffers) {
        if (f->glIsFramebuffer(b))
            alive.framebuffers.insert(b);
    }
    return alive;
}

} // namespace GlProbe
