// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "geometry/Saturate.h"

#include <cstdint>

namespace keldo {

// Coordinates go through SaturateInt, so one far off screen never turns into undefined
// behaviour or a wrapped value. SaturateInt64 does the same into 64 bits, saturating well
// inside the range so sums and steps cannot overflow.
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
