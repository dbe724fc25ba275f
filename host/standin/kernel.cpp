#include "state_p.h"

#include "KoDi/Kernel.h"
#include "Tarvik/Quarn/Ds/System.h"
#include "VsObjDoc.h"

#include <QtCore/QHash>
#include <QtCore/QSet>
#include <QtGui/QOpenGLContext>

#include <atomic>
#include <mutex>

int VgDspShdrActiveId = 0;
int VgAntiAliasLevel = 0;
unsigned int(APIENTRY *glNewBufferRegion)(unsigned int kind) = nullptr;
void(APIENTRY *glDeleteBufferRegion)(unsigned int handle) = nullptr;

namespace {

// Read without the lock on every entry: with the journal off and no fault armed an entry
// costs about what a real kernel's would, which the benchmarks rely on. Kept outside the
// kernel object so that reading them, and the blocks, needs no guard of a local static.
std::atomic<bool> journalOn { true };
std::atomic<int> armedFaults { 0 };
LuDispPubVars pubBlock = {};
LuDispPriVars priBlock = {};
LuDispOrigin originRecord = {};

struct Kernel
{
    std::mutex mutex;
    QStringList journal;
    QHash<QByteArray, int> faults; // entry -> calls to let through before throwing
    std::atomic<bool> drawingOn { true };

    QSet<unsigned int> regions;
    unsigned int nextRegion = 0x100;
    int regionsCreated = 0;
    int regionsDeleted = 0;

    QByteArray environment;
    QHash<QByteArray, QSize> windowSizes;
    int paintDepth = 0;
};

Kernel &kernel()
{
    static Kernel k;
    return k;
}

unsigned int APIENTRY newBufferRegion(unsigned int kind)
{
    Standin::Internal::call("glNewBufferRegion", QString::number(kind));
    Kernel &k = kernel();
    std::lock_guard<std::mutex> lock(k.mutex);
    const unsigned int handle = k.nextRegion++;
    k.regions.insert(handle);
    ++k.regionsCreated;
    return handle;
}

void APIENTRY deleteBufferRegion(unsigned int handle)
{
    Standin::Internal::call("glDeleteBufferRegion", QString::number(handle));
    Kernel &k = kernel();
    std::lock_guard<std::mutex> lock(k.mutex);
    k.regions.remove(handle);
    ++k.regionsDeleted;
}

} // namespace

namespace Standin {

namespace Internal {

void checkFault(const char *entry)
{
    if (armedFaults.load(std::memory_order_relaxed) == 0)
        return;
    Kernel &k = kernel();
    std::unique_lock<std::mutex> lock(k.mutex);
    auto it = k.faults.find(entry);
    if (it == k.faults.end())
        return;
    if (it.value() > 0) {
        --it.value();
        return;
    }
    k.faults.erase(it);
    armedFaults = k.faults.size();
    lock.unlock();
    throw Fault(std::string("stand-in fault in ") + entry);
}

void call(const char *entry, const QString &arguments)
{
    if (journalOn.load(std::memory_order_relaxed)) {
        Kernel &k = kernel();
        std::lock_guard<std::mutex> lock(k.mutex);
        k.journal.append(QLatin1String(entry) + QLatin1Char('(') + arguments + QLatin1Char(')'));
    }
    checkFault(entry);
}

// No formatting while the journal is off.
QString args(std::int32_t a, std::int32_t b)
{
    if (!journalOn.load(std::memory_order_relaxed))
        return QString();
    return QStringLiteral("%1,%2").arg(a).arg(b);
}

QString args(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d)
{
    if (!journalOn.load(std::memory_order_relaxed))
        return QString();
    return QStringLiteral("%1,%2,%3,%4").arg(a).arg(b).arg(c).arg(d);
}

} // namespace Internal

void reset()
{
    {
        Kernel &k = kernel();
        std::lock_guard<std::mutex> lock(k.mutex);
        k.journal.clear();
        journalOn = true;
        k.faults.clear();
        armedFaults = 0;
        k.drawingOn = true;
        pubBlock = {};
        priBlock = {};
        originRecord = {};
        pubBlock.origin = &originRecord;
        k.regions.clear();
        k.regionsCreated = 0;
        k.regionsDeleted = 0;
        k.environment.clear();
        k.windowSizes.clear();
        k.paintDepth = 0;
    }
    VgDspShdrActiveId = 0;
    VgAntiAliasLevel = 0;
    setBufferRegionsOffered(true);
    Internal::resetContexts();
    Internal::resetGraphics();
    Internal::resetDocuments();
    Internal::resetViews();
}

QStringList journal()
{
    Kernel &k = kernel();
    std::lock_guard<std::mutex> lock(k.mutex);
    return k.journal;
}

void clearJournal()
{
    Kernel &k = kernel();
    std::lock_guard<std::mutex> lock(k.mutex);
    k.journal.clear();
}

void setJournalEnabled(bool on)
{
    Kernel &k = kernel();
    std::lock_guard<std::mutex> lock(k.mutex);
    journalOn = on;
}

void failNext(const char *entry, int skip)
{
    Kernel &k = kernel();
    std::lock_guard<std::mutex> lock(k.mutex);
    k.faults.insert(entry, skip);
    armedFaults = k.faults.size();
}

void setWorldDrawingEnabled(bool on)
{
    kernel().drawingOn = on;
}

void setPassReset(std::int32_t word)
{
    priBlock.passReset = word;
}

void setDisplayOrigin(std::int32_t x, std::int32_t y)
{
    originRecord.x = x;
    originRecord.y = y;
    pubBlock.origin = &originRecord;
}

void clearDisplayOrigin()
{
    pubBlock.origin = nullptr;
}

void setBufferRegionsOffered(bool on)
{
    glNewBufferRegion = on ? &newBufferRegion : nullptr;
    glDeleteBufferRegion = on ? &deleteBufferRegion : nullptr;
}

int bufferRegionsCreated()
{
    return kernel().regionsCreated;
}

int bufferRegionsDeleted()
{
    return kernel().regionsDeleted;
}

int liveBufferRegions()
{
    return kernel().regions.size();
}

QByteArray currentEnvironment()
{
    Kernel &k = kernel();
    std::lock_guard<std::mutex> lock(k.mutex);
    return k.environment;
}

QSize windowSize(const QByteArray &environment)
{
    Kernel &k = kernel();
    std::lock_guard<std::mutex> lock(k.mutex);
    return k.windowSizes.value(environment);
}

} // namespace Standin

using Standin::Internal::args;
using Standin::Internal::call;

void diEnterPaint(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height)
{
    call("diEnterPaint", args(x, y, width, height));
    if (kernel().paintDepth++ == 0 && kernel().drawingOn && QOpenGLContext::currentContext())
        Standin::Internal::beginWorldPaint();
}

void diLeavePaint(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height)
{
    call("diLeavePaint", args(x, y, width, height));
    if (kernel().paintDepth > 0 && --kernel().paintDepth == 0 && QOpenGLContext::currentContext())
        Standin::Internal::endWorldPaint();
}

void diDrawWorld()
{
    call("diDrawWorld");
    const QByteArray env = Standin::currentEnvironment();
    // Outside a paint bracket the kernel has no saved GL state to draw over.
    if (kernel().paintDepth > 0 && QOpenGLContext::currentContext())
        Standin::Internal::drawWorld(Standin::windowSize(env), env);
}

void diWinResize(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height)
{
    call("diWinResize", args(x, y, width, height));
    Kernel &k = kernel();
    std::lock_guard<std::mutex> lock(k.mutex);
    // With VgOm at VgOg no document is current, so the resize is no open document's, even if
    // one's environment was left current: it then goes to the document-less window (the null
    // name). An environment that names no open document is nobody's, and takes it.
    const bool noDocument = VgOm == VgOg && !k.environment.isEmpty()
        && Tarvik::Quarn::Ds::System::instance()->document(k.environment.constData());
    k.windowSizes.insert(noDocument ? QByteArray() : k.environment, QSize(width, height));
}

void diEnterUpdate(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height)
{
    call("diEnterUpdate", args(x, y, width, height));
}

void diLeaveUpdate(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height)
{
    call("diLeaveUpdate", args(x, y, width, height));
}

void diDblBufferSwitch(std::int32_t on, std::int32_t mode)
{
    call("diDblBufferSwitch", args(on, mode));
}

void diEnterEcho()
{
    call("diEnterEcho");
}
void diLeaveEcho()
{
    call("diLeaveEcho");
}
void diEchoOff()
{
    call("diEchoOff");
}
void diEchoResume()
{
    call("diEchoResume");
}
void ddRestoreMapping()
{
    call("ddRestoreMapping");
}

void ddSetPixelMapping(std::int32_t pixel, std::int32_t mode)
{
    call("ddSetPixelMapping", args(pixel, mode));
}

void diEnvMakeCurrent(const char *documentName)
{
    const QByteArray name = documentName ? QByteArray(documentName) : QByteArray();
    call("diEnvMakeCurrent", documentName ? QString::fromLocal8Bit(name) : QStringLiteral("null"));
    {
        Kernel &k = kernel();
        std::lock_guard<std::mutex> lock(k.mutex);
        k.environment = name;
    }
    // One origin record serves every environment, so it holds the current one's: making an
    // environment current publishes its view's origin, and a host that translates input for
    // another view makes that view's environment current first.
    Standin::Internal::publishViewOrigin(name);
}

namespace {

// Out of line and reached by a tail call, so that the quiet path of the two get()s stays a
// few instructions.
template <typename Block> Q_NEVER_INLINE Block &journalGet(const char *entry, const char *name, Block &block)
{
    call(entry, name ? QString::fromLatin1(name) : QStringLiteral("null"));
    return block;
}

} // namespace

// Read for every pointer event: with nothing to journal or throw, just the block, as a real
// kernel's accessor.
LuDispPubVars &LuDispPubVars::get(const char *name)
{
    if (journalOn.load(std::memory_order_relaxed) || armedFaults.load(std::memory_order_relaxed))
        return journalGet("LuDispPubVars::get", name, pubBlock);
    return pubBlock;
}

LuDispPriVars &LuDispPriVars::get(const char *name)
{
    if (journalOn.load(std::memory_order_relaxed) || armedFaults.load(std::memory_order_relaxed))
        return journalGet("LuDispPriVars::get", name, priBlock);
    return priBlock;
}

namespace {
// A fresh kernel at load time, as the real one starts.
const bool initialised = (Standin::reset(), true);
} // namespace
