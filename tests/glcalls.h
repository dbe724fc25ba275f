#pragma once

// A log of the GL calls made in this process, for the tests that must see a call's arguments
// or its absence. Linux only: elsewhere (Windows imports GL through its import table, which
// nothing here replaces) the log stays empty and `available` says so. The OpenGL 1.1 entries are defined
// here, in the test executable, so that they take the place of libGL's for every library and forward to the
// real ones; the framebuffer attachment call is reached through the loader's function-pointer variable, which
// is swapped for a recorder while the log runs. Include this in one source file per executable.

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtGui/QOpenGLContext>
#include <QtGui/QOpenGLFunctions>
#include <QtGui/qopengl.h>

#if !defined(__linux__)

namespace GlCalls {
constexpr bool available = false;
inline void start()
{
}
inline void stop()
{
}
inline QStringList calls(bool = true)
{
    return {};
}
} // namespace GlCalls

#else

#include <dlfcn.h>

extern "C" {
// libepoxy's variable behind glFramebufferTexture2D; its header cannot sit beside Qt's.
extern void (*epoxy_glFramebufferTexture2D)(GLenum, GLenum, GLenum, GLuint, GLint);
}

namespace GlCalls {

constexpr bool available = true;

struct Call
{
    QString text; // "glBindTexture(0x0de1,3)"
    bool byTessary; // made from inside libTessary, not Qt or the test
};

struct State
{
    bool on = false;
    QList<Call> calls;
    void (*loaderFramebufferTexture2D)(GLenum, GLenum, GLenum, GLuint, GLint) = nullptr;
};

inline State &state()
{
    static State s;
    return s;
}

inline bool madeByTessary(const void *returnAddress)
{
    Dl_info info {};
    return dladdr(returnAddress, &info) && info.dli_fname
        && QString::fromLocal8Bit(info.dli_fname).contains("libTessary");
}

inline QString hex(GLenum value)
{
    return QStringLiteral("0x%1").arg(value, 4, 16, QLatin1Char('0'));
}

inline void record(const void *returnAddress, const QString &text)
{
    if (state().on)
        state().calls.append({ text, madeByTessary(returnAddress) });
}

template <typename Function> Function real(const char *name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

inline void framebufferTexture2D(
    GLenum target, GLenum attachment, GLenum textarget, GLuint texture, GLint level)
{
    record(__builtin_return_address(0),
        QStringLiteral("glFramebufferTexture2D(%1,%2,%3,%4,%5)")
            .arg(hex(target), hex(attachment), hex(textarget))
            .arg(texture)
            .arg(level));
    if (QOpenGLContext *context = QOpenGLContext::currentContext())
        context->functions()->glFramebufferTexture2D(target, attachment, textarget, texture, level);
}

// Starts a fresh log.
inline void start()
{
    State &s = state();
    s.calls.clear();
    if (!s.on) {
        s.loaderFramebufferTexture2D = epoxy_glFramebufferTexture2D;
        epoxy_glFramebufferTexture2D = &framebufferTexture2D;
    }
    s.on = true;
}

inline void stop()
{
    State &s = state();
    if (s.on)
        epoxy_glFramebufferTexture2D = s.loaderFramebufferTexture2D;
    s.on = false;
}

// The calls logged since start(): all of them, or only those libTessary made.
inline QStringList calls(bool tessaryOnly = true)
{
    QStringList texts;
    for (const Call &call : state().calls) {
        if (call.byTessary || !tessaryOnly)
            texts.append(call.text);
    }
    return texts;
}

} // namespace GlCalls

extern "C" {

void glGenTextures(GLsizei n, GLuint *textures)
{
    static const auto forward = GlCalls::real<void (*)(GLsizei, GLuint *)>("glGenTextures");
    forward(n, textures);
    GlCalls::record(__builtin_return_address(0), QStringLiteral("glGenTextures(%1)").arg(n));
}

void glBindTexture(GLenum target, GLuint texture)
{
    static const auto forward = GlCalls::real<void (*)(GLenum, GLuint)>("glBindTexture");
    GlCalls::record(__builtin_return_address(0),
        QStringLiteral("glBindTexture(%1,%2)").arg(GlCalls::hex(target)).arg(texture));
    forward(target, texture);
}

void glTexParameteri(GLenum target, GLenum pname, GLint param)
{
    static const auto forward = GlCalls::real<void (*)(GLenum, GLenum, GLint)>("glTexParameteri");
    GlCalls::record(__builtin_return_address(0),
        QStringLiteral("glTexParameteri(%1,%2,%3)")
            .arg(GlCalls::hex(target), GlCalls::hex(pname), GlCalls::hex(GLenum(param))));
    forward(target, pname, param);
}

void glTexImage2D(GLenum target, GLint level, GLint internalformat, GLsizei width, GLsizei height,
    GLint border, GLenum format, GLenum type, const void *pixels)
{
    static const auto forward = GlCalls::real<void (*)(
        GLenum, GLint, GLint, GLsizei, GLsizei, GLint, GLenum, GLenum, const void *)>("glTexImage2D");
    GlCalls::record(__builtin_return_address(0),
        QStringLiteral("glTexImage2D(%1,%2,%3,%4,%5,%6,%7,%8,%9)")
            .arg(GlCalls::hex(target))
            .arg(level)
            .arg(GlCalls::hex(GLenum(internalformat)))
            .arg(width)
            .arg(height)
            .arg(border)
            .arg(GlCalls::hex(format), GlCalls::hex(type),
                pixels ? QStringLiteral("pixels") : QStringLiteral("null")));
    forward(target, level, internalformat, width, height, border, format, type, pixels);
}

void glDeleteTextures(GLsizei n, const GLuint *textures)
{
    static const auto forward = GlCalls::real<void (*)(GLsizei, const GLuint *)>("glDeleteTextures");
    QStringList names;
    for (GLsizei i = 0; i < n; ++i)
        names.append(QString::number(textures[i]));
    GlCalls::record(__builtin_return_address(0),
        QStringLiteral("glDeleteTextures(%1,%2)").arg(n).arg(names.join(QLatin1Char(' '))));
    forward(n, textures);
}

} // extern "C"

#endif
