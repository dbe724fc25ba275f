#pragma once

#include <string>

namespace ExternalHost {
namespace Internal {

void record(const std::string &entry);
std::string words(int a, int b);
std::string words(int a, int b, int c, int d);

} // namespace Internal
} // namespace ExternalHost
