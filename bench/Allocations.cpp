/*
 * Reads the running allocation counter before and after a batch of steps on a warmed-up rig, and
 * reports the growth per event for both sides.
 */
#include "Allocations.h"

#include "Meters.h"

namespace Bench {

namespace {

double allocationsPerEvent(InputRig &rig, InputCase c, Path path, int events)
{
    rig.warmUp(c, path);
    AllocMeter meter;
    // The counter is cumulative, so two readings are subtracted: 500 more over 1000 events gives
    // 0.5. events is the divisor and must be above zero.
    const unsigned long before = allocations();
    for (int i = 0; i < events; ++i)
        rig.step(c, path, meter);
    const unsigned long after = allocations();
    rig.finish(c, path);
    return double(after - before) / events;
}

} // namespace

std::vector<CountRow> countAllocations(InputRig &ours, InputRig &base, int events)
{
    std::vector<CountRow> rows;
    for (Path path : { Path::View, Path::Direct }) {
        for (InputCase c : allInputCases) {
            CountRow row;
            row.name = inputRowName(c, path);
            row.ours = allocationsPerEvent(ours, c, path, events);
            row.base = allocationsPerEvent(base, c, path, events);
            rows.push_back(row);
        }
    }
    return rows;
}

} // namespace Bench
