#pragma once

#include "HostGlobal.h"

namespace Tarvik { namespace Quarn { namespace Ds {

class Document;

// The host's document system.
class HOST_EXPORT System
{
public:
    static System *instance();

    // The open document of that name, or null.
    Document *document(const char *name) const;

private:
    System() = default;
};

} } } // namespace Tarvik::Quarn::Ds
