// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

namespace keldo {

// double to int truncating toward zero, saturating at the int range (NaN gives 0), so a value
// no int can hold never turns into undefined behaviour or a wrapped number.
inline int SaturateInt(double v) {
    if (!(v == v))
        return 0;
    if (v >= 2147483647.0)
        return 2147483647;
    if (v <= -2147483648.0)
        return -2147483647 - 1;
    return static_cast<int>(v);
}

} // namespace keldo
