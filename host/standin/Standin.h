#pragma once

// Controls of the host stand-in, for tests, benchmarks and the example viewer. Nothing in
// the Tessary library includes this header: the library sees only ../include.

#include "HostGlobal.h"
#include "Tarvik/Quarn/Ap/Base.h"
#include "VsObjDoc.h"

#include <QtCore/QByteArray>
#include <QtCore/QEvent>
#include <QtCore/QList>
#include <QtCore/QPoint>
#include <QtCore/QPointF>
#include <QtCore/QSize>
#include <QtCore/QStringList>

#include <cstdint>
#include <functional>
#include <stdexcept>

class QGLFramebufferObject;
namespace KoDi {
class Context;
}
namespace KoGe {
class PaintbufferObject;
}

namespace Standin {

// Thrown by an entry that failNext() armed.
class Fault : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Back to a fresh kernel: journal empty and on, no armed faults, anti-aliasing level 0,
// pass-reset word 0, origin record published at (0, 0), buffer regions offered, counters
// zero, world drawing on, no hooks, no declined events, no documents, no views, no
// StringToBytes converter, VgOm == VgOg.
HOST_EXPORT void reset();

// One line per kernel call: "diEnterPaint(0,0,800,600)", "diEnvMakeCurrent(docA)", ...
HOST_EXPORT QStringList journal();
HOST_EXPORT void clearJournal();
HOST_EXPORT void setJournalEnabled(bool on);
// Off: the kernel's entries still run and journal, but the world draws no GL.
HOST_EXPORT void setWorldDrawingEnabled(bool on);

// The (skip + 1)-th next call of the entry throws Fault, once. Entries: any kernel
// function name, "KoDi::Context", "KoGe::FramebufferObject".
HOST_EXPORT void failNext(const char *entry, int skip = 0);

// Kernel variables the library reads.
HOST_EXPORT void setPassReset(std::int32_t word);
HOST_EXPORT void setDisplayOrigin(std::int32_t x, std::int32_t y);
HOST_EXPORT void clearDisplayOrigin(); // no origin record published
HOST_EXPORT void setBufferRegionsOffered(bool on);
HOST_EXPORT int bufferRegionsCreated();
HOST_EXPORT int bufferRegionsDeleted();
HOST_EXPORT int liveBufferRegions();

// The current display environment and the window size last given to it by diWinResize. A
// resize made while VgOm is VgOg belongs to no document: when the current environment is an
// open document's, that one keeps its size and the resize is kept under the null name.
HOST_EXPORT QByteArray currentEnvironment();
HOST_EXPORT QSize windowSize(const QByteArray &environment);

// Views: the pan, zoom and markers of one display environment, as a host's view controls
// keep them. A record's x, y are display pixels from the origin; world units are those
// pixels at zoom 1, so the world point a record names is (x, y) / zoom.
struct View
{
    QPoint home; // the origin at which world units are the kernel window's pixels
    QPoint origin; // the display origin, published while the environment is current
    double zoom = 1.0; // window pixels per world unit
    QList<QPointF> markers; // world units
};
// Gives the environment a view at home, zoom 1, no markers. From then on the kernel publishes
// the view's origin whenever the environment is made current, and draws its world panned,
// zoomed and marked; an environment without a view leaves the published origin alone and
// draws as at home.
HOST_EXPORT void openView(const QByteArray &environment, QPoint home);
HOST_EXPORT bool hasView(const QByteArray &environment);
HOST_EXPORT View view(const QByteArray &environment); // a default View when it has none
// Moves the origin, and so the drawn world, by (dx, dy) display pixels.
HOST_EXPORT void panView(const QByteArray &environment, std::int32_t dx, std::int32_t dy);
// Scales the world by factor (the zoom stays within 1/8 to 8) about the point that a record's
// x, y name: that world point stays where it is drawn, up to the origin's rounding to pixels.
HOST_EXPORT void zoomView(const QByteArray &environment, double factor, std::int32_t x, std::int32_t y);
// A marker on the world point that a record's x, y name; it moves with the world.
HOST_EXPORT void dropMarker(const QByteArray &environment, std::int32_t x, std::int32_t y);
// Back to home and zoom 1; the markers stay, being on the world.
HOST_EXPORT void resetView(const QByteArray &environment);

// Kernel contexts.
HOST_EXPORT KoDi::Context *currentContext(); // of the calling thread
// The context it shares with. When that one is deleted, its sharers take its own partner; when
// it was a root, the oldest of them becomes the root (null) and the others share with it.
HOST_EXPORT KoDi::Context *sharePartner(const KoDi::Context *context);
HOST_EXPORT QString contextName(const KoDi::Context *context); // "#3", or "null"
HOST_EXPORT int liveContexts();
HOST_EXPORT void setContextDestroyedHook(std::function<void(const KoDi::Context *)> hook);
// Called at the end of a context's constructor, and when a context is made current.
HOST_EXPORT void setContextCreatedHook(std::function<void(const KoDi::Context *)> hook);
HOST_EXPORT void setContextMadeCurrentHook(std::function<void(const KoDi::Context *)> hook);

// Graphics engine.
HOST_EXPORT int liveFramebufferObjects();
HOST_EXPORT QSize lastFramebufferSize(); // as passed to the constructor
// Called by the FramebufferObject destructor, before the base releases its GL objects.
HOST_EXPORT void setFramebufferDestroyedHook(std::function<void(const QGLFramebufferObject *)> hook);
// Called by PaintbufferObject::event before QGLWidget's handling.
HOST_EXPORT void setBaseEventHook(std::function<void(KoGe::PaintbufferObject *, QEvent *)> hook);
// PaintbufferObject::event then answers false to events of this type, after the hook and
// without QGLWidget's handling, as an engine that does not handle them. QEvent::None: none.
HOST_EXPORT void setBaseEventDeclined(QEvent::Type type);

// Document system, object manager and application base.
HOST_EXPORT Tarvik::Quarn::Ds::Document *openDocument(const QByteArray &name);
HOST_EXPORT void closeAllDocuments();
HOST_EXPORT void setDocumentObject(Tarvik::Quarn::Ds::Document *document, VsObjDoc *record);
HOST_EXPORT void setStringToBytes(Tarvik::Quarn::Ap::StringToBytesFunction converter); // null removes

} // namespace Standin
