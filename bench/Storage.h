#pragma once

// Texture storage of the ground buffers against the least they can take.

#include <QtCore/QSize>

#include <cstdint>
#include <vector>

namespace Vesk {
class System;
} // namespace Vesk

namespace Bench {

struct BytesRow
{
    QSize size;
    std::int64_t ours, minimum;
};

// One row for each ground size; the GL context of the system's buffers must be current.
std::vector<BytesRow> groundStorage(Vesk::System *system);

} // namespace Bench
