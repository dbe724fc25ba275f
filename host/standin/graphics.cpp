/*
 * Builds the engine's widget and framebuffer classes on Qt's GL classes and adds what a test can
 * observe or steer: a live count, the last requested size, hooks and a declined event type. The
 * setters store into one mutex-guarded record. event() and the framebuffer destructor copy their
 * hook out under the lock and call it after unlocking, so a hook may itself call the setters.
 */
#include "state_p.h"

#include "KoGe/FramebufferObject.h"
#include "KoGe/PaintbufferObject.h"

#include <atomic>
#include <mutex>

namespace {

std::atomic<int> liveFbos { 0 };

struct Graphics
{
    std::mutex mutex;
    QSize lastFboSize;
    std::function<void(KoGe::PaintbufferObject *, QEvent *)> eventHook;
    QEvent::Type declinedEvent = QEvent::None;
    std::function<void(const QGLFramebufferObject *)> fboDestroyedHook;
};

Graphics &graphics()
{
    static Graphics g;
    return g;
}

} // namespace

namespace KoGe {

PaintbufferObject::PaintbufferObject(const QGLFormat &format, QWidget *parent, const QGLWidget *shareWidget)
    : QGLWidget(format, parent, shareWidget)
{
}

PaintbufferObject::~PaintbufferObject() = default;

// The real engine brings a paint engine of its own; Qt's GL engine stands in for it.
QPaintEngine *PaintbufferObject::paintEngine() const
{
    return QGLWidget::paintEngine();
}

bool PaintbufferObject::event(QEvent *e)
{
    // A local copy stays valid even if the hook replaces or clears itself while it runs.
    std::function<void(PaintbufferObject *, QEvent *)> hook;
    QEvent::Type declined = QEvent::None;
    {
        std::lock_guard<std::mutex> lock(graphics().mutex);
        hook = graphics().eventHook;
        declined = graphics().declinedEvent;
    }
    if (hook)
        hook(this, e);
    // With QEvent::Paint declined, a paint event reaches the hook, then returns false here and
    // never gets to QGLWidget.
    if (declined != QEvent::None && e->type() == declined)
        return false;
    return QGLWidget::event(e);
}

FramebufferObject::FramebufferObject(int width, int height, const QGLFramebufferObjectFormat &format)
    : QGLFramebufferObject(width, height, format)
{
    {
        // Recorded before the fault check, so a construction that then throws still updates
        // lastFramebufferSize().
        std::lock_guard<std::mutex> lock(graphics().mutex);
        graphics().lastFboSize = QSize(width, height);
    }
    // Thrown after the base is built, so its GL objects must be released by unwinding.
    Standin::Internal::checkFault("KoGe::FramebufferObject");
    // Counted last: a constructor that throws never runs this class's destructor, so an earlier
    // increment would never be undone.
    ++liveFbos;
}

FramebufferObject::~FramebufferObject()
{
    std::function<void(const QGLFramebufferObject *)> hook;
    {
        std::lock_guard<std::mutex> lock(graphics().mutex);
        hook = graphics().fboDestroyedHook;
    }
    // The object still counts as live here: a hook on the only one reads 1 from
    // liveFramebufferObjects().
    if (hook)
        hook(this);
    --liveFbos;
}

} // namespace KoGe

namespace Standin {

int liveFramebufferObjects()
{
    return liveFbos;
}

QSize lastFramebufferSize()
{
    std::lock_guard<std::mutex> lock(graphics().mutex);
    return graphics().lastFboSize;
}

void setBaseEventHook(std::function<void(KoGe::PaintbufferObject *, QEvent *)> hook)
{
    std::lock_guard<std::mutex> lock(graphics().mutex);
    graphics().eventHook = std::move(hook);
}

void setBaseEventDeclined(QEvent::Type type)
{
    std::lock_guard<std::mutex> lock(graphics().mutex);
    graphics().declinedEvent = type;
}

void setFramebufferDestroyedHook(std::function<void(const QGLFramebufferObject *)> hook)
{
    std::lock_guard<std::mutex> lock(graphics().mutex);
    graphics().fboDestroyedHook = std::move(hook);
}

namespace Internal {

void resetGraphics()
{
    // liveFbos is left alone, since framebuffers may outlive a reset: zeroing it with one alive
    // would make it -1 when that one is destroyed.
    std::lock_guard<std::mutex> lock(graphics().mutex);
    graphics().lastFboSize = QSize();
    graphics().eventHook = nullptr;
    graphics().declinedEvent = QEvent::None;
    graphics().fboDestroyedHook = nullptr;
}

} // namespace Internal
} // namespace Standin
