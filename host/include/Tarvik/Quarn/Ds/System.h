#pragma once

/// \file
/// The host's document system.

#include "HostGlobal.h"

namespace Tarvik {
namespace Quarn {
/// The host's document system.
namespace Ds {

class Document;

/// The host's document system.
class HOST_EXPORT System
{
public:
    /// The document system, never null.
    static System *instance();

    /// The open document of that name, or null.
    Document *document(const char *name) const;

private:
    System() = default;
};

} // namespace Ds
} // namespace Quarn
} // namespace Tarvik
