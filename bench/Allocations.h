#pragma once

// Heap allocations per input event on both sides, counted on the GUI thread only.

#include "Comparisons.h"

#include <vector>

namespace Bench {

// One row for each input case, on the view path and then straight at the item.
std::vector<CountRow> countAllocations(InputRig &ours, InputRig &base, int events);

} // namespace Bench
