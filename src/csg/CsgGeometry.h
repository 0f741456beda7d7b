// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "csg/BspTree.h"

#include <algorithm>
#include <cmath>

namespace keldo {

// Small geometric helpers shared by the CSG operations.

// Gives a node a split part: a new colour and the plane of the polygon it was split from. The
// part lies in that plane by construction; a plane worked out again from its corners would only
// add their rounding (or, on a face a little off flat, tilt each piece its own way), and the
// pieces of one face would no longer share one plane.
inline void SetFragment(BspNode& node, const CKeldoPoly& part, const Plane& whole) {
    node.SetPolygon(part);
    if (HasPlane(whole))
        node.plane = whole;
}

// The face spans the plane, lies in it or touches it with at least one vertex.
inline bool ReachesPlane(const Plane& plane, const CKeldoPoly& face) {
    bool front = false, back = false;
    for (int i = 0; i < face.vertexCount; ++i) {
        switch (ClassifyPoint(plane, face.vertices[i])) {
        case SIDE_ON:
            return true;
        case SIDE_FRONT:
            front = true;
            break;
        default:
            back = true;
            break;
        }
        if (front && back)
            return true;
    }
    return false;
}

struct Box {
    Vector3 min{1e300, 1e300, 1e300};
    Vector3 max{-1e300, -1e300, -1e300};

    void Add(const Vector3& p) {
        min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
        max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
    }
    // Inclusive overlap, widened by the plane tolerance: touching boxes overlap.
    bool Touches(const Box& o, double slack) const {
        return max.x + slack >= o.min.x && min.x - slack <= o.max.x && max.y + slack >= o.min.y &&
               min.y - slack <= o.max.y && max.z + slack >= o.min.z && min.z - slack <= o.max.z;
    }
};

// The box of a node's whole polygon list (unbounded when not known).
inline Box ListBox(const BspNode& node) {
    Box b;
    b.min = node.listMin;
    b.max = node.listMax;
    return b;
}

inline Box PolygonBox(const CKeldoPoly& poly) {
    Box b;
    for (int i = 0; i < poly.vertexCount; ++i)
        b.Add(poly.vertices[i]);
    return b;
}

// Least and greatest signed distance of the box's corners from the plane.
inline void BoxDistances(const Plane& plane, const Box& box, double& lo, double& hi) {
    const Vector3 c = (box.min + box.max) * 0.5;
    const Vector3 h = (box.max - box.min) * 0.5;
    const double centre = plane.Distance(c);
    const double reach =
        std::fabs(plane.normal.x) * h.x + std::fabs(plane.normal.y) * h.y + std::fabs(plane.normal.z) * h.z;
    lo = centre - reach;
    hi = centre + reach;
}

inline Vector3 Centroid(const CKeldoPoly& poly) {
    Vector3 sum;
    for (int i = 0; i < poly.vertexCount; ++i)
        sum = sum + poly.vertices[i];
    return poly.vertexCount > 0 ? sum / static_cast<double>(poly.vertexCount) : sum;
}

// Slack of every "cannot touch" test: well above the plane tolerance, so nothing that the
// classification could still call touching is skipped.
inline constexpr double kTouchSlack = 0.01;

} // namespace keldo

namespace keldo {

struct CTexture;

// Fills node as a new world node of brush's polygon index: the world polygon (reversed for a
// subtractive brush) with its texture and alignment, its number, and the texture set-up of
// that face on the node's plane (texture is the one the polygon's name finds).
void PrepareWorldNode(BspNode& node, CKeldoBrush& brush, int index, int number, bool reversed,
                      const CTexture* texture);

} // namespace keldo
