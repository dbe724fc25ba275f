// Per-environment pan, zoom and markers, the view controls a host calls from its event
// handlers. Only the current environment's origin is published; the others wait in their
// views until diEnvMakeCurrent.
#include "state_p.h"

#include <QtCore/QHash>

#include <algorithm>
#include <cmath>
#include <mutex>

namespace {

struct Views
{
    std::mutex mutex;
    QHash<QByteArray, Standin::View> views;
};

Views &views()
{
    static Views v;
    return v;
}

std::int32_t roundToPixel(double v)
{
    return static_cast<std::int32_t>(std::lround(v));
}

// Runs change on the environment's view, then publishes its origin if the environment is
// the current one, so the next record reads the moved origin.
template <typename Change> void changeView(const QByteArray &environment, Change change)
{
    QPoint origin;
    {
        Views &v = views();
        std::lock_guard<std::mutex> lock(v.mutex);
        auto it = v.views.find(environment);
        if (it == v.views.end())
            return;
        change(it.value());
        origin = it.value().origin;
    }
    if (Standin::currentEnvironment() == environment)
        Standin::setDisplayOrigin(origin.x(), origin.y());
}

} // namespace

namespace Standin {

namespace Internal {

void publishViewOrigin(const QByteArray &environment)
{
    changeView(environment, [](View &) {});
}

void resetViews()
{
    Views &v = views();
    std::lock_guard<std::mutex> lock(v.mutex);
    v.views.clear();
}

} // namespace Internal

void openView(const QByteArray &environment, QPoint home)
{
    {
        Views &v = views();
        std::lock_guard<std::mutex> lock(v.mutex);
        View view;
        view.home = home;
        view.origin = home;
        v.views.insert(environment, view);
    }
    Internal::publishViewOrigin(environment);
}

bool hasView(const QByteArray &environment)
{
    Views &v = views();
    std::lock_guard<std::mutex> lock(v.mutex);
    return v.views.contains(environment);
}

View view(const QByteArray &environment)
{
    Views &v = views();
    std::lock_guard<std::mutex> lock(v.mutex);
    return v.views.value(environment);
}

void panView(const QByteArray &environment, std::int32_t dx, std::int32_t dy)
{
    changeView(environment, [dx, dy](View &view) { view.origin += QPoint(dx, dy); });
}

void zoomView(const QByteArray &environment, double factor, std::int32_t x, std::int32_t y)
{
    if (!(factor > 0))
        return;
    changeView(environment, [factor, x, y](View &view) {
        const double zoom = std::min(8.0, std::max(0.125, view.zoom * factor));
        const double f = zoom / view.zoom;
        // The point (x, y) from the origin is f times as far from it afterwards; moving the
        // origin by (1 - f) times it keeps that point where it was drawn.
        view.origin += QPoint(roundToPixel(x * (1 - f)), roundToPixel(y * (1 - f)));
        view.zoom = zoom;
    });
}

void dropMarker(const QByteArray &environment, std::int32_t x, std::int32_t y)
{
    changeView(environment, [x, y](View &view) { view.markers.append(QPointF(x, y) / view.zoom); });
}

void resetView(const QByteArray &environment)
{
    changeView(environment, [](View &view) {
        view.origin = view.home;
        view.zoom = 1.0;
    });
}

} // namespace Standin
