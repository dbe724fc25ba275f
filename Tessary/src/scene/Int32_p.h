#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace Vesk {

// Double to the kernel's 32-bit signed integer, truncating toward zero. Out-of-range values
// saturate and NaN gives 0, where a plain cast would be undefined behaviour.
inline std::int32_t toInt32(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= 2147483647.0)
        return std::numeric_limits<std::int32_t>::max();
    if (value <= -2147483648.0)
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

} // namespace Vesk
