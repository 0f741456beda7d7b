// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// Helpers shared by the brush tests.

#include "brushes/Brush.h"
#include "settings/GlobalSettings.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace keldo::test {

inline ::testing::AssertionResult Near(const Vector3& actual, const Vector3& expected, double eps = 1e-9) {
    if (std::fabs(actual.x - expected.x) <= eps && std::fabs(actual.y - expected.y) <= eps &&
        std::fabs(actual.z - expected.z) <= eps)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not within " << eps << " of ("
           << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

inline CKeldoPoly MakePolygon(std::initializer_list<Vector3> vertices) {
    CKeldoPoly p;
    for (const Vector3& v : vertices)
        p.AddVertex(v);
    return p;
}

// A brush holding one polygon of a single vertex, so a transform can be watched on one point.
inline void GiveProbe(CKeldoBrush& brush, const Vector3& point) {
    brush.SetPolygonCount(1);
    brush.polys[0] = MakePolygon({point});
}

inline Vector3 WorldOfProbe(CKeldoBrush& brush) {
    brush.UpdateWorld();
    return brush.worldPolys[0].vertices[0];
}

// Every face in polys[begin, end) has all vertices of that range on its back side or on it:
// for a convex shell, every normal points out of the solid. With inward, every vertex must be
// on the front side or on it instead (a shell that faces into a cavity).
inline ::testing::AssertionResult FacesPointOut(const CKeldoPoly* polys, int begin, int end,
                                                bool inward = false) {
    // Curved primitives take z from x by a square root, which costs some precision near the
    // ends of a ring; well inside the geometry's on-plane epsilon of 0.001.
    constexpr double eps = 1e-5;
    for (int f = begin; f < end; ++f) {
        const Plane plane = ComputePlane(polys[f]);
        if (!(std::fabs(Length(plane.normal) - 1) < 1e-9))
            return ::testing::AssertionFailure() << "face " << f << " has no plane";
        for (int g = begin; g < end; ++g)
            for (int v = 0; v < polys[g].vertexCount; ++v) {
                const double d = plane.Distance(polys[g].vertices[v]);
                if (inward ? d < -eps : d > eps)
                    return ::testing::AssertionFailure()
                           << "vertex " << v << " of face " << g << " lies at " << d << " from face " << f;
            }
    }
    return ::testing::AssertionSuccess();
}

// Sets the process-wide axis mask for a scope and puts the old one back.
class ScopedAxisMask {
public:
    explicit ScopedAxisMask(int mask) : saved_(Globals().activeAxisMask) { Globals().activeAxisMask = mask; }
    ~ScopedAxisMask() { Globals().activeAxisMask = saved_; }
    ScopedAxisMask(const ScopedAxisMask&) = delete;
    ScopedAxisMask& operator=(const ScopedAxisMask&) = delete;

private:
    int saved_;
};

} // namespace keldo::test
