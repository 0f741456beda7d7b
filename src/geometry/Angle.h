// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <numbers>

namespace keldo {

// Brush and camera angles are measured in units of 1/8192 of a full turn.
inline constexpr double kAngleUnitsPerTurn = 8192.0;
inline constexpr double kQuarterTurn = 2048.0;

constexpr double AngleToRadians(double units) {
    return units * std::numbers::pi / 4096.0;
}
constexpr double AngleToDegrees(double units) {
    return units * (1.0 / 8192.0) * 360.0;
}
constexpr double DegreesToAngle(double degrees) {
    return degrees * (1.0 / 360.0) * 8192.0;
}

} // namespace keldo
