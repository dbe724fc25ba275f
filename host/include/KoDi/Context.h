#pragma once

#include "HostGlobal.h"

namespace KoDi {

// The display kernel's rendering context. Which one is current is per-thread state.
class HOST_EXPORT Context
{
public:
    explicit Context(Context *share);
    ~Context();

    Context(const Context &) = delete;
    Context &operator=(const Context &) = delete;

    // Later kernel calls on this thread use this context.
    void makeCurrent();

private:
    friend struct ContextAccess;
    Context *m_share;
    int m_id;
};

} // namespace KoDi
