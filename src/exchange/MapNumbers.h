// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "geometry/Saturate.h"

#include <cmath>

namespace keldo {

// To the nearest integer with halves away from zero: 2.5 gives 3, -2.5 gives -3.
inline int RoundHalfAway(double v) {
    return SaturateInt(v >= 0 ? std::floor(v + 0.5) : std::ceil(v - 0.5));
}

} // namespace keldo
