#pragma once

// What the program prints: on stdout one line per figure ("ratio <name> <value>",
// "extra-instructions <name> <value>", "extra-allocations <name> <value>"), then a table.

#include "Comparisons.h"
#include "Storage.h"

#include <QtCore/QString>

#include <vector>

namespace Bench {

// Every round's or pair's two times on stderr, when BENCH_VERBOSE is set.
void printRounds(const std::vector<Comparison> &comparisons);

// The allocation rows are left out, with a note, when the build cannot count allocations;
// a non-empty callgrindError is noted in place of the instruction counts.
void printResults(const std::vector<Comparison> &comparisons, const std::vector<BytesRow> &bytesRows,
    const std::vector<CountRow> &instrRows, std::vector<CountRow> allocRows, const QString &callgrindError);

} // namespace Bench
