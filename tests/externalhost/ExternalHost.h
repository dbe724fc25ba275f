#pragma once

// The external host's own API: its record of the calls that reached it, and its documents.

#include "HostGlobal.h"

#include <string>
#include <vector>

namespace ExternalHost {

// One entry per call, words separated by spaces: "diEnterPaint 0 0 320 240",
// "context new 1 share 0", "region new 1 -> 1", ...
HOST_EXPORT std::vector<std::string> calls();
HOST_EXPORT void clearCalls();

// The display origin published through the public-variables block; (10, 20) at load.
HOST_EXPORT void setOrigin(int x, int y);

// A document the document system finds by that name.
HOST_EXPORT void openDocument(const char *name);

} // namespace ExternalHost
