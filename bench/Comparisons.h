#pragma once

// A comparison is one setting measured twice in the same run, on the library's side and on a
// baseline's, so that the machine's speed cancels out of their ratio. Each is timed either by
// Google Benchmark in interleaved rounds or in alternating pairs of single steps.

#include "Rigs.h"

#include <benchmark/benchmark.h>

#include <QtCore/QSize>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace Bench {

// The settings beyond the input cases.
inline constexpr QSize groundSizes[] = { QSize(1280, 1024), QSize(1920, 1080), QSize(3840, 2160) };
inline constexpr int scalingCounts[] = { 100, 1000, 10000 };
inline constexpr QSize frameSize(800, 600);

std::string sizeName(const QSize &s);
// An input case's name in the lines and the table: "press", "direct-press".
std::string inputRowName(InputCase c, Path path);

struct Comparison
{
    std::string name; // the name in the ratio line
    std::string label; // the table's first column
    std::function<void(benchmark::State &)> ours;
    std::function<void(benchmark::State &)> base;
    double minTime = 0.1;
    bool manual = false;
    double units = 1; // per-item figures divide by this
    double goal = 0; // 0: no goal
    // Timed outside the benchmark library instead, in alternating pairs: one timed step of
    // the given side, in seconds.
    std::function<double(bool ours)> pairStep;
    int pairs = 0;
    std::vector<double> oursTimes, baseTimes;

    // The round (or pair) whose ratio is the median one: the table shows its two times, so
    // that they agree with the ratio.
    std::size_t medianIndex() const;
    double ratio() const;
    double oursTime() const;
    double baseTime() const;
};

// A count per event (or per frame) on both sides: instructions, allocations.
struct CountRow
{
    std::string name;
    double ours, base;
};

// A benchmark body for one input side: the whole step timed, or only its measured event.
std::function<void(benchmark::State &)> inputBody(InputRig &rig, InputCase c, Path path);

// The comparisons timed by Google Benchmark, in rounds whose order of sides alternates.
void runRounds(std::vector<Comparison> &comparisons, int rounds, double timeScale);
// The comparisons timed in pairs.
void runPairs(std::vector<Comparison> &comparisons);

} // namespace Bench
