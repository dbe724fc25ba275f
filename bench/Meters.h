#pragma once

// The meters that bracket a rig's measured event. They stay inline: a timed bracket should
// hold the event and nothing else, not a call into another file.

#include "AllocCount.h"
#include "Rigs.h"

#include <chrono>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define BENCH_HAVE_CALLGRIND 1
#else
#define BENCH_HAVE_CALLGRIND 0
#endif

namespace Bench {

class ClockMeter : public Meter
{
public:
    void begin() override { m_start = std::chrono::steady_clock::now(); }
    void end() override { m_elapsed = std::chrono::steady_clock::now() - m_start; }
    double seconds() const { return std::chrono::duration<double>(m_elapsed).count(); }

private:
    std::chrono::steady_clock::time_point m_start;
    std::chrono::steady_clock::duration m_elapsed {};
};

class AllocMeter : public Meter
{
public:
    void begin() override { setAllocCounting(true); }
    void end() override { setAllocCounting(false); }
};

#if BENCH_HAVE_CALLGRIND
class CollectMeter : public Meter
{
public:
    void begin() override { CALLGRIND_TOGGLE_COLLECT; }
    void end() override { CALLGRIND_TOGGLE_COLLECT; }
};
#endif

} // namespace Bench
