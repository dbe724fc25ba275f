#include "state_p.h"

#include "KoDi/Context.h"

#include <atomic>
#include <mutex>

namespace {

thread_local KoDi::Context *tlsCurrent = nullptr;
std::atomic<int> liveCount{0};
std::atomic<int> nextId{1};

std::mutex &hookMutex()
{
    static std::mutex m;
    return m;
}

std::function<void(const KoDi::Context *)> &destroyedHook()
{
    static std::function<void(const KoDi::Context *)> hook;
    return hook;
}

} // namespace

namespace KoDi {

struct ContextAccess
{
    static Context *share(const Context *c) { return c->m_share; }
    static int id(const Context *c) { return c->m_id; }
};

Context::Context(Context *share)
    : m_share(share)
    , m_id(0)
{
    Standin::Internal::checkFault("KoDi::Context");
    m_id = nextId++;
    ++liveCount;
    Standin::Internal::call("KoDi::Context",
                            Standin::contextName(this) + QLatin1String(",share=") + Standin::contextName(share));
}

Context::~Context()
{
    Standin::Internal::call("~KoDi::Context", Standin::contextName(this));
    std::function<void(const Context *)> hook;
    {
        std::lock_guard<std::mutex> lock(hookMutex());
        hook = destroyedHook();
    }
    if (hook)
        hook(this);
    if (tlsCurrent == this)
        tlsCurrent = nullptr;
    --liveCount;
}

void Context::makeCurrent()
{
    Standin::Internal::call("KoDi::Context::makeCurrent", Standin::contextName(this));
    tlsCurrent = this;
}

} // namespace KoDi

namespace Standin {

KoDi::Context *currentContext()
{
    return tlsCurrent;
}

KoDi::Context *sharePartner(const KoDi::Context *context)
{
    return context ? KoDi::ContextAccess::share(context) : nullptr;
}

QString contextName(const KoDi::Context *context)
{
    return context ? QStringLiteral("#%1").arg(KoDi::ContextAccess::id(context)) : QStringLiteral("null");
}

int liveContexts()
{
    return liveCount;
}

void setContextDestroyedHook(std::function<void(const KoDi::Context *)> hook)
{
    std::lock_guard<std::mutex> lock(hookMutex());
    destroyedHook() = std::move(hook);
}

namespace Internal {

void resetContexts()
{
    setContextDestroyedHook(nullptr);
}

} // namespace Internal
} // namespace Standin
