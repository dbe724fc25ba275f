#pragma once

// Heap allocations made by the calling thread while counting is on. The counter sits under
// malloc itself, so Qt's containers and operator new are both seen.

namespace Bench {

// False in a sanitizer build, whose allocator must not be replaced.
bool allocCountingAvailable();
void setAllocCounting(bool on);
unsigned long allocations();

} // namespace Bench
