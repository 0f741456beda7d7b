// SPDX-License-Identifier: GPL-2.0-or-later
#include "geometry/Polygon.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace keldo {

void CKeldoPoly::Reverse() {
    std::reverse(vertices, vertices + vertexCount);
}

namespace {

// Newell's method: the sum of the cross products of successive edges, here taken about the
// first vertex (a fan), is twice the area along the normal. Every edge contributes, so nearly
// straight corners or a few bad vertices cannot decide the normal on their own. The same pass
// sums the vertices (for the centroid) and finds the farthest one (for the polygon's size).
struct Fan {
    Vector3 area;     // twice the area along the normal
    Vector3 centre;   // the centroid
    double size2 = 0; // squared distance of the farthest vertex from the first
};

Fan FanOf(const CKeldoPoly& poly) {
    const int n = std::clamp(poly.vertexCount, 0, kMaxPolyVertices);
    Fan fan;
    if (n < 3)
        return fan;
    const Vector3 origin = poly.vertices[0];
    Vector3 sum, previous = poly.vertices[1] - origin;
    fan.size2 = Dot(previous, previous);
    sum += previous;
    for (int i = 2; i < n; ++i) {
        const Vector3 d = poly.vertices[i] - origin;
        fan.area += Cross(previous, d);
        sum += d;
        fan.size2 = std::max(fan.size2, Dot(d, d));
        previous = d;
    }
    fan.centre = origin + sum / static_cast<double>(n);
    return fan;
}

} // namespace

Plane ComputePlane(const CKeldoPoly& poly) {
    Plane plane;
    if (poly.vertexCount < 3)
        return plane;
    const Fan fan = FanOf(poly);
    const double length = Length(fan.area);
    // Without area the normal is noise: no plane.
    if (!std::isfinite(length) || !(length > kAreaTolerance * fan.size2))
        return plane;
    plane.normal = fan.area / length;
    plane.d = -Dot(plane.normal, fan.centre);
    return plane;
}

double PolygonArea(const CKeldoPoly& poly) {
    return 0.5 * Length(FanOf(poly).area);
}

int ClassifyPoint(const Plane& plane, const Vector3& p) {
    const double s = plane.Distance(p);
    if (s > PLANE_EPSILON)
        return SIDE_FRONT;
    if (s < -PLANE_EPSILON)
        return SIDE_BACK;
    return SIDE_ON;
}

int ClassifyPolygon(const Plane& plane, const CKeldoPoly& poly) {
    bool front = false, back = false, on = false;
    for (int i = 0; i < poly.vertexCount; ++i) {
        switch (ClassifyPoint(plane, poly.vertices[i])) {
        case SIDE_FRONT:
            front = true;
            break;
        case SIDE_BACK:
            back = true;
            break;
        default:
            on = true;
            break;
        }
    }
    if (front && !back)
        return POLY_FRONT;
    if (back && !front)
        return POLY_BACK;
    if (front && back)
        return POLY_SPANNING;
    if (on) // the way the polygon's own normal points, which its area vector shares
        return Dot(FanOf(poly).area, plane.normal) > 0 ? POLY_COPLANAR_SAME : POLY_COPLANAR_OPPOSITE;
    return POLY_SPANNING;
}

Vector3 IntersectEdge(const Plane& plane, const Vector3& a, const Vector3& b) {
    const Vector3 ab = b - a;
    const Vector3 u = ab / Length(ab);
    const double t = -plane.Distance(a) / Dot(plane.normal, u);
    return a + u * t;
}

namespace {

// Vertex list of one part of a split. A convex polygon split by a plane gains at most one
// vertex per part, so 32 + 1 is the most a part can hold before it is brought back to capacity.
struct SplitPart {
    Vector3 v[kMaxPolyVertices + 2];
    int count = 0;
    void Add(const Vector3& p) {
        if (count < kMaxPolyVertices + 2)
            v[count++] = p;
    }
};

double CornerArea(const Vector3& prev, const Vector3& cur, const Vector3& next) {
    return Length(Cross(cur - prev, next - cur));
}

// Copies a part into a polygon. A part that needs more than 32 vertices drops the corner that
// changes its outline least (the smallest triangle with its neighbours) until it fits, so the
// record never overflows and the outline moves by the least possible amount.
void StorePart(SplitPart& part, CKeldoPoly& out) {
    while (part.count > kMaxPolyVertices) {
        int best = 0;
        double bestArea = INFINITY;
        for (int i = 0; i < part.count; ++i) {
            const double area = CornerArea(part.v[(i + part.count - 1) % part.count], part.v[i],
                                           part.v[(i + 1) % part.count]);
            if (area < bestArea) {
                bestArea = area;
                best = i;
            }
        }
        std::move(part.v + best + 1, part.v + part.count, part.v + best);
        --part.count;
    }
    out.vertexCount = part.count;
    std::copy(part.v, part.v + part.count, out.vertices);
}

} // namespace

void SplitPolygon(const Plane& plane, CKeldoPoly& poly, CKeldoPoly& back) {
    const int n = poly.vertexCount;
    SplitPart f, k;
    int prev = SIDE_ON;
    for (int i = 0; i < n; ++i) {
        const Vector3& v = poly.vertices[i];
        const int c = ClassifyPoint(plane, v);
        if (c == SIDE_FRONT) {
            if (prev == SIDE_BACK) {
                const Vector3 p = IntersectEdge(plane, poly.vertices[i - 1], v);
                f.Add(p);
                f.Add(v);
                k.Add(p);
            } else {
                f.Add(v);
            }
        } else if (c == SIDE_BACK) {
            if (prev == SIDE_FRONT) {
                const Vector3 p = IntersectEdge(plane, poly.vertices[i - 1], v);
                k.Add(p);
                k.Add(v);
                f.Add(p);
            } else {
                k.Add(v);
            }
        } else {
            f.Add(v);
            k.Add(v);
        }
        prev = c;
    }
    if (n > 0) {
        const int first = ClassifyPoint(plane, poly.vertices[0]);
        if ((prev == SIDE_BACK && first == SIDE_FRONT) || (prev == SIDE_FRONT && first == SIDE_BACK)) {
            const Vector3 p = IntersectEdge(plane, poly.vertices[n - 1], poly.vertices[0]);
            f.Add(p);
            k.Add(p);
        }
    }
    back.colour = poly.colour;
    back.texture = poly.texture;
    StorePart(k, back);
    StorePart(f, poly);
}

CKeldoPoly BaseSquare(const Plane& plane, const Vector3& near, double halfSize) {
    const Vector3 n = -plane.normal;
    int axis = 0;
    double m = std::fabs(n.x);
    if (std::fabs(n.y) > m) {
        axis = 1;
        m = std::fabs(n.y);
    }
    if (std::fabs(n.z) > m)
        axis = 2;
    // The axis least along the normal, made square to it and of unit length, so the square
    // keeps its size on oblique planes.
    Vector3 up = axis == 2 ? Vector3{1, 0, 0} : Vector3{0, 0, 1};
    up = up - n * Dot(up, n);
    up = up / Length(up);
    const Vector3 right = Cross(up, n) * halfSize;
    up = up * halfSize;
    const Vector3 origin = near - plane.normal * plane.Distance(near);
    CKeldoPoly sq;
    sq.vertexCount = 4;
    sq.vertices[0] = origin - right + up;
    sq.vertices[1] = origin + right + up;
    sq.vertices[2] = origin + right - up;
    sq.vertices[3] = origin - right - up;
    return sq;
}

CKeldoPoly BaseSquareFlipped(const Plane& plane, const Vector3& near, double halfSize) {
    return BaseSquare(plane.Flipped(), near, halfSize);
}

double SquareHalfSizeFor(const Vector3& boundsMin, const Vector3& boundsMax) {
    // Half the diagonal reaches every point of the box from its centre; the margin keeps the
    // square's edges well clear of the faces it is cut down to.
    return 0.5 * Length(boundsMax - boundsMin) + 64.0;
}

} // namespace keldo
