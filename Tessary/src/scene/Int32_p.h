#pragma once

#include <QtCore/qglobal.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace Vesk {

// Double to the kernel's 32-bit signed integer, truncating toward zero. Out-of-range values
// saturate and NaN gives 0, where a plain cast would be undefined behaviour.
inline std::int32_t toInt32(double value)
{
    // One comparison on the common path (NaN fails it too); it runs four times per pointer
    // event. Values from -2^31 - 1 (exclusive) to -2^31 fail it but saturate to the same
    // INT32_MIN that truncation gives them.
    if (Q_LIKELY(std::fabs(value) < 2147483648.0))
        return static_cast<std::int32_t>(value);
    if (std::isnan(value))
        return 0;
    return value > 0 ? std::numeric_limits<std::int32_t>::max() : std::numeric_limits<std::int32_t>::min();
}

} // namespace Vesk
