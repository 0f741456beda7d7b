// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cmath>

namespace keldo {

// A point or direction in editor space (Y up). A plain value, copied bitwise.
struct Vector3 {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;

    constexpr Vector3() = default;
    constexpr Vector3(double x_, double y_, double z_) : x(x_), y(y_), z(z_) {}

    constexpr Vector3 operator+(const Vector3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(const Vector3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(double s) const { return {x * s, y * s, z * s}; }
    // The divisor is not checked: dividing by zero gives infinities or NaN, so a caller that
    // divides by Length must first rule out the zero vector.
    constexpr Vector3 operator/(double s) const { return {x / s, y / s, z / s}; }
    constexpr Vector3& operator+=(const Vector3& o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr Vector3& operator-=(const Vector3& o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    // Compares the components exactly, with no tolerance; +0.0 equals -0.0, and a vector holding a
    // NaN is unequal even to itself.
    constexpr bool operator==(const Vector3&) const = default;
};

constexpr Vector3 operator*(double s, const Vector3& v) {
    return v * s;
}

constexpr double Dot(const Vector3& a, const Vector3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// The order of the operands sets the sign: (1,0,0) with (0,1,0) gives (0,0,1), swapped it gives
// (0,0,-1). Parallel operands give zero, up to rounding.
constexpr Vector3 Cross(const Vector3& a, const Vector3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

inline double Length(const Vector3& v) {
    return std::sqrt(Dot(v, v));
}

} // namespace keldo
