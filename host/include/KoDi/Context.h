#pragma once

/// \file
/// The display kernel's rendering context.

#include "HostGlobal.h"

/// The display kernel's classes.
namespace KoDi {

/// The display kernel's rendering context. Which one is current is per-thread state. Each
/// Vesk::Device creates one with new and deletes it, with its own GL context current.
class HOST_EXPORT Context
{
public:
    /// A context sharing with \a share, or with none when \a share is null.
    explicit Context(Context *share);
    /// Releases the context.
    ~Context();

    Context(const Context &) = delete; ///< Not copied.
    Context &operator=(const Context &) = delete; ///< Not copied.

    /// Later kernel calls on this thread use this context.
    void makeCurrent();

private:
    friend struct ContextAccess;
    Context *m_share;
    int m_id;
};

} // namespace KoDi
