#pragma once

// Geometry checks shared by the exchange tests: whether a set of polygons bounds a closed
// convex solid, and point sampling of convex pieces given by planes.

#include "geometry/Polygon.h"

#include <string>
#include <vector>

namespace keldo::test {

// Sum of the polygons' area vectors (zero for a closed surface), total area, and the volume.
struct SurfaceMeasure {
    Vector3 areaSum;
    double area = 0.0;
    double volume = 0.0;
};

inline SurfaceMeasure MeasureSurface(const std::vector<CKeldoPoly>& polys) {
    SurfaceMeasure m;
    for (const CKeldoPoly& p : polys) {
        Vector3 a;
        for (int i = 1; i + 1 < p.vertexCount; ++i) {
            const Vector3 c = Cross(p.vertices[i] - p.vertices[0], p.vertices[i + 1] - p.vertices[0]);
            a += c * 0.5;
            m.volume += Dot(p.vertices[0], c) / 6.0;
        }
        m.areaSum += a;
        m.area += Length(a);
    }
    return m;
}

// Empty when the polygons bound a closed convex solid with outward faces; otherwise why not.
inline std::string ClosedConvexProblem(const std::vector<CKeldoPoly>& polys, double tolerance = 0.01) {
    if (polys.size() < 4)
        return "fewer than four faces";
    const SurfaceMeasure m = MeasureSurface(polys);
    if (Length(m.areaSum) > 1e-6 * m.area + 1e-6)
        return "not closed";
    if (!(m.volume > 0))
        return "no volume or faces turned in";
    for (const CKeldoPoly& p : polys) {
        const Plane plane = ComputePlane(p);
        for (const CKeldoPoly& q : polys)
            for (int i = 0; i < q.vertexCount; ++i)
                if (plane.Distance(q.vertices[i]) > tolerance)
                    return "not convex";
    }
    return {};
}

} // namespace keldo::test
