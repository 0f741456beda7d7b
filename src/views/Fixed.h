#pragma once

#include <cstdint>

namespace keldo {

// double to int truncating toward zero, saturating at the int range (NaN gives 0), so a
// coordinate far off screen can never turn into undefined behaviour or a wrapped value.
inline int SaturateInt(double v) {
    if (!(v == v))
        return 0;
    if (v >= 2147483647.0)
        return 2147483647;
    if (v <= -2147483648.0)
        return -2147483647 - 1;
    return static_cast<int>(v);
}

// The same into 64 bits, saturating well inside the range so sums and steps cannot overflow.
inline int64_t SaturateInt64(double v) {
    constexpr double kLimit = 4.0e18 / 16.0;
    if (!(v == v))
        return 0;
    if (v >= kLimit)
        return static_cast<int64_t>(kLimit);
    if (v <= -kLimit)
        return -static_cast<int64_t>(kLimit);
    return static_cast<int64_t>(v);
}

// A truncated product plus a pixel centre, kept inside the int range.
inline int OffsetPixel(double product, int centre) {
    const int64_t v = static_cast<int64_t>(SaturateInt(product)) + centre;
    return static_cast<int>(v > 2147483647 ? 2147483647 : v < -2147483647 - 1 ? -2147483647 - 1 : v);
}

} // namespace keldo
