#pragma once

#include "Vesk/Global.h"

// Qt's "signals" keyword would rename boost::signals2's namespace; keep them apart however
// the including code is set up.
#pragma push_macro("signals")
#undef signals
#include <boost/signals2/signal.hpp>
#pragma pop_macro("signals")

#include <cstdint>

class QGLFramebufferObject;
class QPainter;
class QRect;

namespace Vesk {

class Device;

// The process-wide owner of the ground buffers and runner of the paint passes.
class TESSARY_EXPORT System
{
public:
    // The one object; safe to call first from any thread.
    static System *instance();

    System();
    ~System();
    System(const System &) = delete;
    System &operator=(const System &) = delete;

    // For the host: the library neither connects to nor emits these.
    boost::signals2::signal<void(Vesk::Device *)> deviceCreated;
    boost::signals2::signal<void(Vesk::Device *)> deviceDestroyed;

    // Ground buffers, built at the default screen's size with a GL context current.
    // With none current these make no GL call: nothing is built, and textures and buffer
    // regions that would need one to be released are abandoned.
    int init();
    void resizeGroundBuffer(int width, int height);
    int exit();

    QGLFramebufferObject *background() const;
    QGLFramebufferObject *foreground() const;
    unsigned int backgroundColorTexture() const;
    unsigned int backgroundDepthTexture() const;
    unsigned int colorBufferHandle() const;
    unsigned int depthBufferHandle() const;

    // Paint bracket, placed by the host around a repaint.
    void enterPaint(const QRect &rect);
    void leavePaint(const QRect &rect);

    // Ground passes, called by an active scene before and after its items are painted.
    void drawBackground(QPainter *painter, const QRect &rect);
    void drawForeground(QPainter *painter, const QRect &rect);

private:
    void buildGroundBuffers(int width, int height);

    std::int32_t passReset = 0;
    QGLFramebufferObject *backgroundBuffer = nullptr;
    QGLFramebufferObject *foregroundBuffer = nullptr;
    unsigned int colorTexture = 0;
    unsigned int depthTexture = 0;
    unsigned int colorRegion = 0;
    unsigned int depthRegion = 0;
};

} // namespace Vesk
