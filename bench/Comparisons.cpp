/*
 * Times the two sides of each comparison and reduces the results to one representative round.
 * runRounds registers benchmarks under unique names and lets Collector sort the finished runs back
 * by name, while runPairs calls the step functions itself. Both append to oursTimes and baseTimes,
 * where equal positions form a pair, and the median methods read those lists afterwards.
 */
#include "Comparisons.h"

#include "Meters.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <utility>

namespace Bench {

namespace {

// Hands each run's time per iteration to its comparison and side, by the run's name.
class Collector : public benchmark::BenchmarkReporter
{
public:
    Collector(std::vector<Comparison> &comparisons,
        const std::map<std::string, std::pair<std::size_t, bool>> &runNames)
        : m_comparisons(comparisons)
        , m_runNames(runNames)
    {
    }

    bool ReportContext(const Context &) override { return true; }
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            // function_name is the name as registered, without the suffixes the library adds for
            // settings such as the minimum time, so it matches the map's key.
            auto it = m_runNames.find(run.run_name.function_name);
            if (it == m_runNames.end() || run.error_occurred || run.iterations == 0)
                continue;
            Comparison &c = m_comparisons[it->second.first];
            // The accumulated time is a total over all iterations; for a manual-time benchmark it
            // is the sum of the times the body reported.
            const double perIteration = run.real_accumulated_time / double(run.iterations);
            (it->second.second ? c.oursTimes : c.baseTimes).push_back(perIteration);
        }
        std::fputc('.', stderr);
        std::fflush(stderr);
    }

private:
    // Held by reference, so both containers must outlive the collector.
    std::vector<Comparison> &m_comparisons;
    const std::map<std::string, std::pair<std::size_t, bool>> &m_runNames; // -> comparison, ours?
};

} // namespace

std::string sizeName(const QSize &s)
{
    return std::to_string(s.width()) + "x" + std::to_string(s.height());
}

std::string inputRowName(InputCase c, Path path)
{
    return std::string(path == Path::View ? "" : "direct-") + inputCaseName(c);
}

// Sorts the ratios together with their positions and returns the position of the middle one:
// ratios 1.2, 0.9 and 1.0 give index 2. An even number takes the upper of the two middle ones.
// Without any pair the result is 0, which is no valid index then, so callers compare it with the
// list sizes.
std::size_t Comparison::medianIndex() const
{
    std::vector<std::pair<double, std::size_t>> r;
    for (std::size_t i = 0; i < std::min(oursTimes.size(), baseTimes.size()); ++i)
        r.push_back({ baseTimes[i] > 0 ? oursTimes[i] / baseTimes[i] : 0, i });
    if (r.empty())
        return 0;
    std::sort(r.begin(), r.end());
    return r[r.size() / 2].second;
}

double Comparison::ratio() const
{
    const std::size_t i = medianIndex();
    return i < oursTimes.size() && i < baseTimes.size() && baseTimes[i] > 0 ? oursTimes[i] / baseTimes[i] : 0;
}

double Comparison::oursTime() const
{
    return medianIndex() < oursTimes.size() ? oursTimes[medianIndex()] : 0;
}

double Comparison::baseTime() const
{
    return medianIndex() < baseTimes.size() ? baseTimes[medianIndex()] : 0;
}

std::function<void(benchmark::State &)> inputBody(InputRig &rig, InputCase c, Path path)
{
    // The rig is captured by reference and must live until the benchmarks have run. Warm-up and
    // finish sit outside the state loop and are not timed.
    return [&rig, c, path](benchmark::State &state) {
        rig.warmUp(c, path);
        // In a partial case only a part of the step is to be timed, so the clock's reading is
        // passed on by hand. It takes effect only if the comparison has manual set, which makes
        // runRounds ask for manual time.
        if (inputCasePartial(c)) {
            ClockMeter clock;
            for (auto _ : state) {
                rig.step(c, path, clock);
                state.SetIterationTime(clock.seconds());
            }
        } else {
            Meter idle;
            for (auto _ : state)
                rig.step(c, path, idle);
        }
        rig.finish(c, path);
    };
}

void runRounds(std::vector<Comparison> &comparisons, int rounds, double timeScale)
{
    std::map<std::string, std::pair<std::size_t, bool>> runNames;
    // Nothing runs in this loop. It registers whole rounds one after another, so the repeats of a
    // comparison are spread over the session. The round number keeps names apart, as in
    // "press/ours/0" and "press/ours/1".
    for (int round = 0; round < rounds; ++round) {
        for (std::size_t i = 0; i < comparisons.size(); ++i) {
            Comparison &c = comparisons[i];
            if (c.pairStep)
                continue;
            // Which side runs first alternates between rounds, so that neither gains from order.
            const bool oursFirst = round % 2 == 0;
            for (bool ours : { oursFirst, !oursFirst }) {
                const std::string name = c.name + (ours ? "/ours/" : "/base/") + std::to_string(round);
                runNames[name] = { i, ours };
                auto *b = benchmark::RegisterBenchmark(name.c_str(), ours ? c.ours : c.base);
                b->MinTime(c.minTime * timeScale);
                if (c.manual)
                    b->UseManualTime();
            }
        }
    }
    Collector collector(comparisons, runNames);
    std::fprintf(stderr, "bench: timing %zu comparisons, %d rounds ", comparisons.size(), rounds);
    benchmark::RunSpecifiedBenchmarks(&collector);
    std::fputc('\n', stderr);
}

void runPairs(std::vector<Comparison> &comparisons)
{
    // The two sides alternate step by step (ABBA), and each pair gives one ratio, so drift
    // of the machine cancels.
    std::fprintf(stderr, "bench: frames, ground buffers and scaling in pairs\n");
    for (Comparison &c : comparisons) {
        if (!c.pairStep)
            continue;
        // One step of each side is made and its time dropped, so first-use costs do not enter the
        // first pair.
        c.pairStep(true);
        c.pairStep(false);
        for (int k = 0; k < c.pairs; ++k) {
            const bool oursFirst = k % 2 == 0;
            const double first = c.pairStep(oursFirst);
            const double second = c.pairStep(!oursFirst);
            // Times are filed by side, not by order: in pair 1 the base runs first, so its time is
            // in first and ours is in second.
            c.oursTimes.push_back(oursFirst ? first : second);
            c.baseTimes.push_back(oursFirst ? second : first);
        }
    }
}

} // namespace Bench
