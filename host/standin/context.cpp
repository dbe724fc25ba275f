#include "state_p.h"

#include "KoDi/Context.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

namespace {

thread_local KoDi::Context *tlsCurrent = nullptr;
std::atomic<int> liveCount { 0 };
std::atomic<int> nextId { 1 };

std::mutex &hookMutex()
{
    static std::mutex m;
    return m;
}

// The live contexts in creation order, so that a context going can hand its sharers on.
std::mutex &registryMutex()
{
    static std::mutex m;
    return m;
}

std::vector<KoDi::Context *> &registry()
{
    static std::vector<KoDi::Context *> contexts;
    return contexts;
}

using ContextHook = std::function<void(const KoDi::Context *)>;

ContextHook &destroyedHook()
{
    static ContextHook hook;
    return hook;
}

ContextHook &createdHook()
{
    static ContextHook hook;
    return hook;
}

ContextHook &madeCurrentHook()
{
    static ContextHook hook;
    return hook;
}

void runHook(ContextHook &(*which)(), const KoDi::Context *context)
{
    ContextHook hook;
    {
        std::lock_guard<std::mutex> lock(hookMutex());
        hook = which();
    }
    if (hook)
        hook(context);
}

} // namespace

namespace KoDi {

struct ContextAccess
{
    static Context *share(const Context *c) { return c->m_share; }
    static int id(const Context *c) { return c->m_id; }

    // A share group lives as long as any of its contexts: those that shared with the one
    // going take its partner, or, when it was the root, the oldest of them becomes the root
    // and the others share with it. No survivor is left pointing at a dead context.
    static void leaveShareGroup(Context *going)
    {
        std::lock_guard<std::mutex> lock(registryMutex());
        std::vector<Context *> &contexts = registry();
        contexts.erase(std::remove(contexts.begin(), contexts.end(), going), contexts.end());
        Context *heir = going->m_share;
        for (Context *c : contexts) {
            if (c->m_share != going)
                continue;
            if (heir) {
                c->m_share = heir;
            } else {
                c->m_share = nullptr;
                heir = c;
            }
        }
    }
};

Context::Context(Context *share)
    : m_share(share)
    , m_id(0)
{
    Standin::Internal::checkFault("KoDi::Context");
    m_id = nextId++;
    ++liveCount;
    {
        std::lock_guard<std::mutex> lock(registryMutex());
        registry().push_back(this);
    }
    Standin::Internal::call(
        "KoDi::Context", Standin::contextName(this) + QLatin1String(",share=") + Standin::contextName(share));
    runHook(&createdHook, this);
}

Context::~Context()
{
    Standin::Internal::call("~KoDi::Context", Standin::contextName(this));
    runHook(&destroyedHook, this);
    ContextAccess::leaveShareGroup(this);
    if (tlsCurrent == this)
        tlsCurrent = nullptr;
    --liveCount;
}

void Context::makeCurrent()
{
    Standin::Internal::call("KoDi::Context::makeCurrent", Standin::contextName(this));
    tlsCurrent = this;
    runHook(&madeCurrentHook, this);
}

} // namespace KoDi

namespace Standin {

KoDi::Context *currentContext()
{
    return tlsCurrent;
}

KoDi::Context *sharePartner(const KoDi::Context *context)
{
    // Under the lock: another thread's context may be going and handing its sharers on.
    std::lock_guard<std::mutex> lock(registryMutex());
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

void setContextCreatedHook(std::function<void(const KoDi::Context *)> hook)
{
    std::lock_guard<std::mutex> lock(hookMutex());
    createdHook() = std::move(hook);
}

void setContextMadeCurrentHook(std::function<void(const KoDi::Context *)> hook)
{
    std::lock_guard<std::mutex> lock(hookMutex());
    madeCurrentHook() = std::move(hook);
}

namespace Internal {

void resetContexts()
{
    setContextDestroyedHook(nullptr);
    setContextCreatedHook(nullptr);
    setContextMadeCurrentHook(nullptr);
}

} // namespace Internal
} // namespace Standin
