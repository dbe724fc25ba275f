#include "DevicePixels_p.h"

#include "DocumentScope_p.h"

#include "Vesk/Scene.h"
#include "Vesk/World.h"

#include "KoDi/Kernel.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtCore/QHash>
#include <QtCore/QPointer>
#include <QtCore/QSet>
#include <QtCore/QVector>
#include <QtGui/QPaintDevice>
#include <QtGui/QPainter>
#include <QtGui/QWindow>
#include <QtWidgets/QGraphicsScene>
#include <QtWidgets/QGraphicsView>
#include <QtWidgets/QWidget>

#include <optional>

namespace Vesk {

namespace {

// GUI thread only, like the worlds.
QHash<const World *, QSize> &kernelSizes()
{
    static QHash<const World *, QSize> sizes;
    return sizes;
}

// The ratios that inputRatio hands out without asking Qt, one per widget a world was last
// painted through, for the last few such widgets; each is forgotten when the ScreenWatch sees
// its widget change screen, window or native handle, or go. GUI thread only; trivially
// destructible, so that an event after static destruction begins finds it intact.
struct RememberedRatio
{
    const QObject *widget;
    qreal ratio;
};
constexpr int kRemembered = 4;
RememberedRatio remembered[kRemembered] = {};
int nextRemembered = 0;

void rememberRatio(const QWidget *widget, qreal ratio)
{
    for (RememberedRatio &r : remembered) {
        if (r.widget == widget) {
            r.ratio = ratio;
            return;
        }
    }
    remembered[nextRemembered] = { widget, ratio };
    nextRemembered = (nextRemembered + 1) % kRemembered;
}

void forgetRatio(const QObject *widget)
{
    for (RememberedRatio &r : remembered) {
        if (r.widget == widget)
            r = { nullptr, 1 };
    }
}

// A world that has told the kernel a size tells it again when the ratio now gives another;
// one that never resized has nothing to follow. Its rectangle is unchanged, so there is no
// geometry change to announce. An inactive Scene's world resizes its own document, as on a
// change of the scene rectangle.
void follow(const World *world)
{
    QHash<const World *, QSize> &sizes = kernelSizes();
    const auto found = sizes.find(world);
    if (found == sizes.end())
        return;
    const QSize size = kernelWindowSize(world);
    if (*found == size)
        return;
    std::optional<DocumentScope> scope;
    const Scene *scene = qobject_cast<const Scene *>(world->scene());
    if (scene && scene->world() == world)
        scope.emplace(scene);
    diWinResize(0, 0, size.width(), size.height());
    sizes.insert(world, size);
}

// Qt 5 has no event for a change of ratio. When a window moves to another screen, Qt emits
// QWindow::screenChanged on its top-level window, and that window sends ScreenChangeInternal
// to every widget in its tree: a viewport gets it whichever window of the tree is native,
// after its new ratio is in force and before the repaint that Qt then makes.
class ScreenWatch : public QObject
{
public:
    using QObject::QObject;

    void watch(QWidget *viewport)
    {
        if (m_viewports.contains(viewport))
            return;
        m_viewports.insert(viewport);
        viewport->installEventFilter(this);
        connect(viewport, &QObject::destroyed, this, [this](QObject *gone) {
            forgetRatio(gone);
            m_viewports.remove(gone);
        });
    }

    ~ScreenWatch() override
    {
        // With no watch, nothing would tell a remembered ratio that it is stale.
        for (RememberedRatio &r : remembered)
            r = { nullptr, 1 };
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::ScreenChangeInternal:
            forgetRatio(watched);
            followViewport(static_cast<QWidget *>(watched));
            break;
        // In another window, or in a native window of its own, the ratio may be another.
        case QEvent::ParentChange:
        case QEvent::WinIdChange:
            forgetRatio(watched);
            break;
        default:
            break;
        }
        return false;
    }

private:
    static void followViewport(const QWidget *viewport)
    {
        const QGraphicsView *view = qobject_cast<const QGraphicsView *>(viewport->parentWidget());
        const QGraphicsScene *scene = view ? view->scene() : nullptr;
        if (!scene)
            return;
        // Collected first: a resize writes to the sizes.
        QVector<const World *> shown;
        for (auto it = kernelSizes().cbegin(); it != kernelSizes().cend(); ++it) {
            if (it.key()->scene() == scene)
                shown.append(it.key());
        }
        for (const World *world : shown)
            follow(world);
    }

    QSet<QObject *> m_viewports;
};

// Lives as long as the application; without one there are no windows to watch.
ScreenWatch *screenWatch()
{
    static QPointer<ScreenWatch> watch;
    if (!watch && QCoreApplication::instance())
        watch = new ScreenWatch(QCoreApplication::instance());
    return watch.data();
}

} // namespace

// The ratio by which Qt sizes the widget's GL drawable: its own native window's, else its
// top-level window's. That is devicePixelRatioF() without its rounding to 1/65536, and without
// the screen lookup and the chain of metric tests that it goes through on every pointer event.
qreal widgetRatio(const QWidget *widget)
{
    if (!widget)
        return 1;
    // Only a native widget has a window of its own: a view's plain viewport, which gets every
    // pointer event, is spared the first lookup.
    const QWindow *window = widget->internalWinId() ? widget->windowHandle() : nullptr;
    if (!window)
        window = widget->window()->windowHandle();
    return window ? window->devicePixelRatio() : widget->devicePixelRatioF();
}

qreal inputRatio(const QWidget *widget)
{
    for (const RememberedRatio &r : remembered) {
        if (r.widget == widget)
            return r.ratio;
    }
    return widgetRatio(widget);
}

qreal sceneViewRatio(const QGraphicsScene *scene)
{
    if (!scene)
        return 1;
    const QList<QGraphicsView *> views = scene->views();
    return views.isEmpty() ? 1 : widgetRatio(views.first()->viewport());
}

qreal paintRatio(const QPainter *painter, const QWidget *widget)
{
    if (widget)
        return widgetRatio(widget);
    const QPaintDevice *device = painter ? painter->device() : nullptr;
    return device ? device->devicePixelRatioF() : 1;
}

QSize kernelWindowSize(const World *world)
{
    return toDevicePixels(world->boundingRect(), sceneViewRatio(world->scene()));
}

void noteKernelWindowSize(const World *world, const QSize &size)
{
    kernelSizes().insert(world, size);
}

void forgetKernelWindowSize(const World *world)
{
    kernelSizes().remove(world);
}

void followRatio(const World *world, QWidget *paintingWidget, qreal paintingRatio)
{
    follow(world);
    if (paintingWidget) {
        if (ScreenWatch *watch = screenWatch()) {
            watch->watch(paintingWidget);
            rememberRatio(paintingWidget, paintingRatio);
        }
    }
}

} // namespace Vesk
