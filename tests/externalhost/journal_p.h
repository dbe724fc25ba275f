#pragma once

#include "HostGlobal.h"

#include <string>

namespace ExternalHost {
namespace Internal {

// The record lives in the kernel's library; the other host libraries add to it.
HOST_EXPORT void record(const std::string &entry);
std::string words(int a, int b);
std::string words(int a, int b, int c, int d);

} // namespace Internal
} // namespace ExternalHost
