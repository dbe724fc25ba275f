// The kernel's rendering contexts.
#include "ExternalHost.h"
#include "journal_p.h"

#include "KoDi/Context.h"

using ExternalHost::Internal::record;

namespace {
int nextContext = 1;
thread_local KoDi::Context *current = nullptr;
} // namespace

namespace KoDi {

Context::Context(Context *share)
    : m_share(share)
    , m_id(nextContext++)
{
    // Ids start at 1, so "share 0" in the record means that no context was given to share with.
    record("context new " + std::to_string(m_id) + " share " + std::to_string(share ? share->m_id : 0));
}

Context::~Context()
{
    record("context delete " + std::to_string(m_id));
    // Without this the thread's pointer would go on naming a destroyed context.
    if (current == this)
        current = nullptr;
}

void Context::makeCurrent()
{
    record("context current " + std::to_string(m_id));
    current = this;
}

} // namespace KoDi
