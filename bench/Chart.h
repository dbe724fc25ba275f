#pragma once

// The scaling rows drawn as a chart: repaint cost per host item and the cost of one hover
// move, against the number of host items, for both sides.

#include "Comparisons.h"

#include <QtCore/QString>

#include <cstddef>
#include <vector>

namespace Bench {

// The scaling comparisons start at firstScaling, a repaint and a hover move for each count.
// Says where the chart went once it is saved.
void writeScalingChart(
    const QString &file, const std::vector<Comparison> &comparisons, std::size_t firstScaling);

} // namespace Bench
