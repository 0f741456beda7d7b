#pragma once

#include <climits>
#include <cmath>

namespace keldo {

// Toward zero, as a C conversion does, clamped so that huge values stay defined.
inline int TruncateToInt(double v) {
    if (std::isnan(v))
        return 0;
    if (v <= static_cast<double>(INT_MIN))
        return INT_MIN;
    if (v >= static_cast<double>(INT_MAX))
        return INT_MAX;
    return static_cast<int>(v);
}

// To the nearest integer with halves away from zero: 2.5 gives 3, -2.5 gives -3.
inline int RoundHalfAway(double v) {
    return TruncateToInt(v >= 0 ? std::floor(v + 0.5) : std::ceil(v - 0.5));
}

} // namespace keldo
