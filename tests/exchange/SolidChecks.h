// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// Geometry checks shared by the exchange tests: whether a set of polygons bounds a closed
// convex solid, and point sampling of convex pieces given by planes.

#include "exchange/MapFile.h"
#include "geometry/Polygon.h"

#include <cmath>
#include <set>
#include <tuple>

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

// The plane through a face line's three points.
inline Plane FacePlane(const MapFace& f) {
    CKeldoPoly t;
    t.vertexCount = 3;
    for (int i = 0; i < 3; ++i)
        t.vertices[i] = f.points[i];
    return ComputePlane(t);
}

// The set of planes of every block, as integers of the file's points, order-free.
inline std::multiset<std::tuple<long, long, long, long>> PlaneSet(const std::vector<MapBrush>& blocks) {
    std::multiset<std::tuple<long, long, long, long>> planes;
    for (const MapBrush& b : blocks) {
        std::set<std::tuple<long, long, long, long>> own;
        for (const MapFace& f : b.faces) {
            const Plane p = FacePlane(f);
            own.insert({std::lround(p.normal.x * 1e4), std::lround(p.normal.y * 1e4),
                        std::lround(p.normal.z * 1e4), std::lround(p.d * 10)});
        }
        planes.insert(own.begin(), own.end());
    }
    return planes;
}

} // namespace keldo::test
