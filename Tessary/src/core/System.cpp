#include "Vesk/System.h"

#include "GlLoader_p.h"

#include "KoDi/Kernel.h"
#include "KoGe/FramebufferObject.h"

#include <QtCore/QRect>
#include <QtGui/QGuiApplication>
#include <QtGui/QOpenGLContext>
#include <QtGui/QScreen>
#include <QtOpenGL/QGLFramebufferObject>

#include <type_traits>

// The kernel's buffer-region entries are the GL extension's, so on 32-bit Windows they are
// stdcall, whatever the macros spell: called as cdecl, each call would leave the stack off.
#if defined(_WIN32) && (defined(__i386__) || defined(_M_IX86))
static_assert(std::is_same<decltype(glNewBufferRegion), unsigned int(__stdcall *)(unsigned int)>::value,
    "glNewBufferRegion is called as stdcall");
static_assert(std::is_same<decltype(glDeleteBufferRegion), void(__stdcall *)(unsigned int)>::value,
    "glDeleteBufferRegion is called as stdcall");
#endif

namespace Vesk {

namespace {

// The kernel's contract, by value: these must not follow a header's idea of the names.
constexpr GLenum kTexture2D = 0x0DE1;
constexpr GLenum kNearest = 0x2600;
constexpr GLenum kTextureCompareMode = 0x884C;
constexpr GLenum kDepthTextureMode = 0x884B;
constexpr GLenum kLuminance = 0x1909;
constexpr GLenum kClampToBorder = 0x812D;
constexpr GLenum kRgba8 = 0x8058;
constexpr GLenum kDepthComponent24 = 0x81A6;
constexpr GLenum kRgba = 0x1908;
constexpr GLenum kDepthComponent = 0x1902;
constexpr GLenum kUnsignedByte = 0x1401;
constexpr GLenum kFramebuffer = 0x8D40;
constexpr GLenum kColorAttachment0 = 0x8CE0;
constexpr GLenum kDepthAttachment = 0x8D00;

// Textures and regions (a GL extension's) can only be deleted in a current context; without
// one they are abandoned, as a second init() abandons.
bool glContextCurrent()
{
    return QOpenGLContext::currentContext() != nullptr;
}

void deleteTexture(unsigned int &name, bool glCurrent)
{
    if (name && glCurrent)
        glDeleteTextures(1, &name);
    name = 0;
}

// Safe without a current context too: Qt then makes no GL call and leaves the buffer's names
// to its share group, which deletes them when one of its contexts is next made current.
void deleteBuffer(QGLFramebufferObject *&buffer)
{
    if (buffer) {
        delete buffer;
        buffer = nullptr;
    }
}

void deleteRegion(unsigned int &handle, bool glCurrent)
{
    if (handle && glCurrent)
        glDeleteBufferRegion(handle);
    handle = 0;
}

} // namespace

System *System::instance()
{
    // Thread-safe first construction; destroyed when the library is unloaded.
    static System system;
    return &system;
}

System::System() = default;

// Only the signals go; GL objects and regions still held are abandoned, as no context
// can be assumed current at unload time.
System::~System() = default;

int System::init()
{
    // Cleared, not released: whatever an earlier init() built is abandoned.
    passReset = 0;
    backgroundBuffer = nullptr;
    foregroundBuffer = nullptr;
    colorTexture = 0;
    depthTexture = 0;
    colorRegion = 0;
    depthRegion = 0;

    // Qt's feature test itself needs a context.
    if (!glContextCurrent())
        return 0;

    if (QGLFramebufferObject::hasOpenGLFramebufferObjects()) {
        // The default screen's size, once, so ordinary window resizes need no rebuild. In
        // device pixels, the unit of the GL drawables the buffers serve, rounded as Qt sizes
        // those (QSize * qreal). Without any screen this is 0 by 0, as QDesktopWidget reports
        // it (QSize() would be -1).
        const QScreen *screen = QGuiApplication::primaryScreen();
        const QSize size = screen ? screen->geometry().size() * screen->devicePixelRatio() : QSize(0, 0);
        buildGroundBuffers(size.width(), size.height());
    }

    // Regions come from the kernel, with or without framebuffer objects.
    if (glNewBufferRegion) {
        colorRegion = glNewBufferRegion(1);
        depthRegion = glNewBufferRegion(2);
    }
    return 0;
}

void System::resizeGroundBuffer(int width, int height)
{
    const bool glCurrent = glContextCurrent();
    deleteTexture(colorTexture, glCurrent);
    deleteTexture(depthTexture, glCurrent);
    deleteBuffer(backgroundBuffer);
    deleteBuffer(foregroundBuffer);
    // Sizes pass through unchecked: the engine and GL decide what a zero or negative size
    // gives (GL leaves a negative-sized texture without storage).
    if (glCurrent && QGLFramebufferObject::hasOpenGLFramebufferObjects())
        buildGroundBuffers(width, height);
}

int System::exit()
{
    const bool glCurrent = glContextCurrent();
    deleteTexture(colorTexture, glCurrent);
    deleteTexture(depthTexture, glCurrent);
    deleteBuffer(backgroundBuffer);
    deleteBuffer(foregroundBuffer);
    deleteRegion(colorRegion, glCurrent);
    deleteRegion(depthRegion, glCurrent);
    passReset = 0;
    return 0;
}

void System::buildGroundBuffers(int width, int height)
{
    backgroundBuffer = new KoGe::FramebufferObject(width, height, QGLFramebufferObjectFormat());
    foregroundBuffer = new KoGe::FramebufferObject(width, height, QGLFramebufferObjectFormat());

    // An empty or negative size gives an incomplete buffer that refuses to bind; attaching
    // then would change whatever framebuffer the caller has bound.
    const bool bound = backgroundBuffer->bind();
    // From level 2 on the kernel resolves anti-aliasing itself; the buffer keeps the
    // attachments it was built with.
    if (VgAntiAliasLevel < 2) {
        glGenTextures(1, &colorTexture);
        glBindTexture(kTexture2D, colorTexture);
        glTexParameteri(kTexture2D, GL_TEXTURE_MAG_FILTER, kNearest);
        glTexParameteri(kTexture2D, GL_TEXTURE_MIN_FILTER, kNearest);
        glTexImage2D(kTexture2D, 0, kRgba8, width, height, 0, kRgba, kUnsignedByte, nullptr);

        glGenTextures(1, &depthTexture);
        glBindTexture(kTexture2D, depthTexture);
        glTexParameteri(kTexture2D, GL_TEXTURE_MAG_FILTER, kNearest);
        glTexParameteri(kTexture2D, GL_TEXTURE_MIN_FILTER, kNearest);
        glTexParameteri(kTexture2D, kTextureCompareMode, 0);
        glTexParameteri(kTexture2D, kDepthTextureMode, kLuminance);
        glTexParameteri(kTexture2D, GL_TEXTURE_WRAP_S, kClampToBorder);
        glTexParameteri(kTexture2D, GL_TEXTURE_WRAP_T, kClampToBorder);
        glTexImage2D(
            kTexture2D, 0, kDepthComponent24, width, height, 0, kDepthComponent, kUnsignedByte, nullptr);

        // The background buffer is bound, so both become its attachments.
        if (bound) {
            Gl::framebufferTexture2D(kFramebuffer, kColorAttachment0, kTexture2D, colorTexture, 0);
            Gl::framebufferTexture2D(kFramebuffer, kDepthAttachment, kTexture2D, depthTexture, 0);
        }
    }
    backgroundBuffer->release();
}

QGLFramebufferObject *System::background() const
{
    return backgroundBuffer;
}
QGLFramebufferObject *System::foreground() const
{
    return foregroundBuffer;
}
unsigned int System::backgroundColorTexture() const
{
    return colorTexture;
}
unsigned int System::backgroundDepthTexture() const
{
    return depthTexture;
}
unsigned int System::colorBufferHandle() const
{
    return colorRegion;
}
unsigned int System::depthBufferHandle() const
{
    return depthRegion;
}

void System::enterPaint(const QRect &rect)
{
    diEnterUpdate(rect.x(), rect.y(), rect.width(), rect.height());
    diDblBufferSwitch(1, 1);
}

void System::leavePaint(const QRect &rect)
{
    diDblBufferSwitch(0, 0);
    diLeaveUpdate(rect.x(), rect.y(), rect.width(), rect.height());
}

void System::drawBackground(QPainter *, const QRect &)
{
    // The word itself is kept: the foreground pass of this frame follows what was read here.
    passReset = LuDispPriVars::get(nullptr).passReset;
    if (passReset) {
        ddRestoreMapping();
        Gl::useProgram(0);
        VgDspShdrActiveId = 0;
    }
    diEnterEcho();
    diEchoOff();
    diLeaveEcho();
}

void System::drawForeground(QPainter *, const QRect &)
{
    // Unbinding comes before the pixel mapping here, the reverse of the background pass.
    if (passReset) {
        Gl::useProgram(0);
        VgDspShdrActiveId = 0;
        ddSetPixelMapping(1, 0);
    }
    diEnterEcho();
    diEchoResume();
    diLeaveEcho();
}

} // namespace Vesk
