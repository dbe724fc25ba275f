/*
 * Prints the measured figures on stdout twice, as single lines and then as a table, both worked
 * out from the same rows. A ratio is ours / baseline and an extra is ours - baseline, so values
 * above 1 or above 0 mean a higher cost than the baseline. The individual rounds go to stderr
 * instead, which keeps them out of the figures on stdout.
 */
#include "Output.h"

#include "AllocCount.h"

#include <cstdio>
#include <string>

namespace Bench {

namespace {

// Switches unit at one millisecond: 0.0015 s prints as "1.500 ms" and 0.00025 s as "250.000 us".
QString formatTime(double seconds)
{
    if (seconds >= 1e-3)
        return QString::number(seconds * 1e3, 'f', 3) + QStringLiteral(" ms");
    return QString::number(seconds * 1e6, 'f', 3) + QStringLiteral(" us");
}

// The precision counts significant digits, not decimals, so small per-event averages keep their
// leading digits.
QString number(double v, int precision = 4)
{
    return QString::number(v, 'g', precision);
}

void line(const char *kind, const std::string &name, const QString &value)
{
    std::printf("%s %s %s\n", kind, name.c_str(), qPrintable(value));
}

} // namespace

void printRounds(const std::vector<Comparison> &comparisons)
{
    // Only the variable's presence counts; setting it to 0 or to nothing still turns the output
    // on.
    if (!qEnvironmentVariableIsSet("BENCH_VERBOSE"))
        return;
    for (const Comparison &c : comparisons) {
        std::fprintf(stderr, "%s:", c.name.c_str());
        // Pairs are printed as ours/baseline in microseconds, stopping at the shorter of the two
        // lists.
        for (std::size_t i = 0; i < c.oursTimes.size() && i < c.baseTimes.size(); ++i)
            std::fprintf(stderr, " %.3g/%.3g", c.oursTimes[i] * 1e6, c.baseTimes[i] * 1e6);
        std::fprintf(stderr, "\n");
    }
}

void printResults(const std::vector<Comparison> &comparisons, const std::vector<BytesRow> &bytesRows,
    const std::vector<CountRow> &instrRows, std::vector<CountRow> allocRows, const QString &callgrindError)
{
    // ---- Lines ----
    for (const Comparison &c : comparisons)
        line("ratio", c.name, QString::number(c.ratio(), 'f', 3));
    // The cast makes this a floating division, so 1500 bytes against 1000 give 1.500 and not 1.
    for (const BytesRow &row : bytesRows)
        line("ratio", "ground-bytes-" + sizeName(row.size),
            QString::number(double(row.ours) / row.minimum, 'f', 3));
    for (const CountRow &row : instrRows) {
        line("ratio", "callgrind-" + row.name, QString::number(row.ours / row.base, 'f', 4));
        line("extra-instructions", row.name, QString::number(row.ours - row.base, 'f', 0));
    }
    if (allocCountingAvailable()) {
        for (const CountRow &row : allocRows)
            line("extra-allocations", row.name, number(row.ours - row.base));
    } else {
        // allocRows is this function's own copy. Emptying it also drops the allocation rows from
        // the table's last loop.
        allocRows.clear();
        std::printf("# no allocation counts: a sanitizer build keeps its own allocator\n");
    }
    if (!callgrindError.isEmpty())
        std::printf("# no instruction counts: %s\n", qPrintable(callgrindError));

    // ---- Table ----
    std::printf(
        "\n%-40s %14s %14s %8s %8s\n", "comparison (ours / baseline)", "ours", "baseline", "ratio", "goal");
    // Times: the round or pair with the median ratio.
    for (const Comparison &c : comparisons) {
        // Both times are divided by the same number of units, so the ratio column is unaffected: 1
        // ms over 200 units shows as 5.000 us/item.
        const double o = c.oursTime() / c.units;
        const double b = c.baseTime() / c.units;
        const QString suffix = c.units > 1 ? QStringLiteral("/item") : QString();
        // The strings behind qPrintable are temporaries that live until the printf call is
        // complete, so the conversions have to stay inside its argument list. A goal of 0 or less
        // leaves the column blank.
        std::printf("%-40s %14s %14s %8.3f %8s\n", c.label.c_str(), qPrintable(formatTime(o) + suffix),
            qPrintable(formatTime(b) + suffix), c.ratio(),
            c.goal > 0 ? qPrintable(QStringLiteral("<=") + QString::number(c.goal)) : "");
    }
    for (const BytesRow &row : bytesRows)
        std::printf("%-40s %14s %14s %8.3f %8s\n", ("texture bytes " + sizeName(row.size)).c_str(),
            qPrintable(QString::number(row.ours)), qPrintable(QString::number(row.minimum)),
            double(row.ours) / row.minimum, "1");
    for (const CountRow &row : instrRows) {
        const bool frame = row.name == "frame";
        // Rows with the direct- prefix are shown without a goal; the frame row and the remaining
        // event rows each have their own ratio goal.
        const bool direct = row.name.rfind("direct-", 0) == 0;
        std::printf("%-40s %14.0f %14.0f %8.4f %8s   extra %.0f %s\n",
            ((frame ? "instructions/frame, CPU side" : "instructions/event, ") + (frame ? "" : row.name))
                .c_str(),
            row.ours, row.base, row.ours / row.base,
            direct      ? ""
                : frame ? "<=1.02"
                        : "<=1.01",
            row.ours - row.base,
            frame        ? "per frame"
                : direct ? "per event"
                         : "per event (goal <=100)");
    }
    for (const CountRow &row : allocRows)
        std::printf("%-40s %14s %14s %8s %8s\n", ("allocations/event, " + row.name).c_str(),
            qPrintable(number(row.ours)), qPrintable(number(row.base)), "", "+0");
}

} // namespace Bench
