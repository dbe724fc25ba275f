#pragma once

#include "KoDi/Kernel.h"

#include <QtCore/qglobal.h>
#include <QtCore/qpoint.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// The four position words of a pointer record, in their order: x in device pixels (x times
// the ratio) less the origin's x, the same for y, then x and y, each as toInt32() gives it.
// The differences are taken in double, so the first word is not the third less the origin. A
// null origin is 0, 0. At ratio 1 the product is x itself, exactly.
inline void toInt32PositionScalar(
    std::int32_t *words, const QPointF &point, double ratio, const LuDispOrigin *origin)
{
    const double originX = origin ? origin->x : 0;
    const double originY = origin ? origin->y : 0;
    const std::int32_t position[4] = { toInt32(point.x() * ratio - originX),
        toInt32(point.y() * ratio - originY), toInt32(point.x()), toInt32(point.y()) };
    std::memcpy(words, position, sizeof position);
}

#if defined(__SSE2__)
// The packed path's way out, for the rare event that needs it; out of line, so that the
// common path keeps nothing for it.
Q_NEVER_INLINE inline void toInt32PositionExact(
    std::int32_t *words, const QPointF &point, double ratio, const LuDispOrigin *origin)
{
    toInt32PositionScalar(words, point, ratio, origin);
}
#endif

// toInt32PositionScalar() in a handful of packed instructions where SSE2 is there for them:
// four scalar conversions, each with its range test, were most of a record's own cost.
Q_ALWAYS_INLINE void toInt32Position(
    std::int32_t *words, const QPointF &point, double ratio, const LuDispOrigin *origin)
{
#if defined(__SSE2__)
    static_assert(offsetof(LuDispOrigin, y) == offsetof(LuDispOrigin, x) + 4, "origin x and y adjacent");
    const __m128d position = _mm_set_pd(point.y(), point.x());
    // Unscaled at ratio 1, the common case, which so costs one compare.
    const __m128d device = Q_LIKELY(ratio == 1) ? position : _mm_mul_pd(position, _mm_set1_pd(ratio));
    const __m128d offset = origin
        ? _mm_cvtepi32_pd(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(&origin->x)))
        : _mm_setzero_pd();
    // cvttpd2dq truncates toward zero, and gives INT32_MIN (the "integer indefinite") for NaN
    // and for anything out of range.
    const __m128i packed
        = _mm_unpacklo_epi64(_mm_cvttpd_epi32(_mm_sub_pd(device, offset)), _mm_cvttpd_epi32(position));
    _mm_storeu_si128(reinterpret_cast<__m128i *>(words), packed);
    // An INT32_MIN word may be a saturation either way, NaN or that very value: the scalar
    // path tells them apart and writes all four again. Testing after the store leaves the
    // compare free to overwrite the packed words.
    const __m128i indefinite = _mm_set1_epi32(std::numeric_limits<std::int32_t>::min());
    if (Q_UNLIKELY(_mm_movemask_epi8(_mm_cmpeq_epi32(packed, indefinite))))
        toInt32PositionExact(words, point, ratio, origin);
#else
    toInt32PositionScalar(words, point, ratio, origin);
#endif
}

} // namespace Vesk
