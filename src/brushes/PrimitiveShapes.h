// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// Small pieces shared by the primitive generators.

#include "geometry/Polygon.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace keldo::primitive {

// sqrt(1 - (x / radius)^2): the other half-axis of an ellipse point, as a fraction of that
// half-axis. Rounding can push the square slightly above 1 on ordinary inputs, so the root is
// taken of at least 0; a ring of radius 0 has every point at its centre.
inline double EllipseFactor(double x, double radius) {
    if (radius == 0.0)
        return 0.0;
    const double t = x / radius;
    return std::sqrt(std::max(0.0, 1.0 - t * t));
}

inline bool AllFinite(std::initializer_list<double> values) {
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

inline void SetVertices(CKeldoPoly& p, std::initializer_list<Vector3> vertices) {
    p.vertexCount = 0;
    for (const Vector3& v : vertices)
        p.AddVertex(v);
}

} // namespace keldo::primitive
