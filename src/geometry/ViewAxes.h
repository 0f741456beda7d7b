// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "geometry/Vector3.h"
#include "geometry/ViewTypes.h"

namespace keldo {

// The two world axes (0 x, 1 y, 2 z) a plan view shows.
struct PlanAxes {
    int first;
    int second;
};

inline double Component(const Vector3& v, int axis) {
    return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}

// Axes chosen from which coordinates of a point are zero (+0.0 or -0.0): x zero, y and z;
// otherwise y zero, x and z; otherwise x and y. This is how a bare world point tells its view.
inline PlanAxes AxesFromZeros(const Vector3& p) {
    if (p.x == 0.0)
        return {1, 2};
    if (p.y == 0.0)
        return {0, 2};
    return {0, 1};
}

// Axes of the view a point comes from. The plan views say it outright, so a click exactly on a
// world axis line still tests the view's own axes; other views have no plane of their own and
// keep the zero rule on the point they give.
inline PlanAxes AxesForView(int viewType, const Vector3& p) {
    switch (viewType) {
    case cmd::kViewTop:
        return {0, 2};
    case cmd::kViewSide:
        return {1, 2};
    case cmd::kViewFront:
        return {0, 1};
    default:
        return AxesFromZeros(p);
    }
}

// The world axes a plan view shows to the right and up the screen: top x and z, side z and y,
// front x and y; false for the perspective types.
struct ScreenAxes {
    int right;
    int up;
};
inline bool PlanScreenAxes(int viewType, ScreenAxes& axes) {
    switch (viewType) {
    case cmd::kViewTop:
        axes = {0, 2};
        return true;
    case cmd::kViewSide:
        axes = {2, 1};
        return true;
    case cmd::kViewFront:
        axes = {0, 1};
        return true;
    default:
        return false;
    }
}

// The axis a plan view looks along (the one it does not show).
inline int DepthAxis(const ScreenAxes& a) {
    return 3 - a.right - a.up;
}

inline void SetComponent(Vector3& v, int axis, double value) {
    (axis == 0 ? v.x : axis == 1 ? v.y : v.z) = value;
}

} // namespace keldo
