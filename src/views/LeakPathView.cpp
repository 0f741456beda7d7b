// SPDX-License-Identifier: GPL-2.0-or-later
#include "views/LeakPathView.h"

#include "document/LeakPath.h"
#include "geometry/Angle.h"
#include "views/DrawColours.h"
#include "views/RenderContext.h"
#include "views/ViewState.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace keldo {

namespace {

// How far behind a corner a perspective camera stands.
constexpr double kLeakCameraBack = 48.0;

// Doubles, so that clipping works on unrounded positions; Pixel rounds them only when they are
// drawn.
struct ScreenPoint {
    double x, y;
};

// A point of a plan view in pixels, before rounding, as ProjectPoint places it.
ScreenPoint PlanPoint(const CRenderContext& v, const Vector3& p) {
    switch (v.drawType) {
    case cmd::kViewTop:
        // Pixel y grows downwards, so the vertical axis is subtracted from the eye: with eye.z 0,
        // zoom 2 and centreY 100, a point at z 10 lands on y 80.
        return {(p.x - v.eye.x) * v.drawZoom + v.centreX, (v.eye.z - p.z) * v.drawZoom + v.centreY};
    case cmd::kViewSide:
        return {(p.z - v.eye.z) * v.drawZoom + v.centreX, (v.eye.y - p.y) * v.drawZoom + v.centreY};
    default:
        return {(p.x - v.eye.x) * v.drawZoom + v.centreX, (v.eye.y - p.y) * v.drawZoom + v.centreY};
    }
}

// Cuts the segment a-b to the part nearer than the near plane leaves, then projects it.
bool ProjectSegment(const CRenderContext& v, const Vector3& from, const Vector3& to, ScreenPoint& a,
                    ScreenPoint& b) {
    // A plan view has no depth to divide by, so nothing is cut there.
    if (!IsPerspectiveView(v.drawType)) {
        a = PlanPoint(v, from);
        b = PlanPoint(v, to);
        return true;
    }
    Vector3 p = from, q = to;
    v.viewMatrix.TransformPoint(p);
    v.viewMatrix.TransformPoint(q);
    if (p.z < NEAR_DEPTH && q.z < NEAR_DEPTH)
        return false;
    // At most one end is short of the plane by now, so the two depths differ and the division is
    // sound. The short end slides along the segment onto the plane; left where it was, its depth
    // could be zero or negative in the projection below.
    if (p.z < NEAR_DEPTH)
        p = p + (q - p) * ((NEAR_DEPTH - p.z) / (q.z - p.z));
    else if (q.z < NEAR_DEPTH)
        q = q + (p - q) * ((NEAR_DEPTH - q.z) / (p.z - q.z));
    a = {v.centreX + v.focalX * p.x / p.z, v.centreY + v.focalY * p.y / p.z};
    b = {v.centreX + v.focalX * q.x / q.z, v.centreY + v.focalY * q.y / q.z};
    return true;
}

// Liang-Barsky: keeps the part of a-b inside the rectangle; false when none is.
bool ClipToRect(ScreenPoint& a, ScreenPoint& b, double x0, double y0, double x1, double y1) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    double t0 = 0, t1 = 1;
    const double p[4] = {-dx, dx, -dy, dy};
    // Distances from a to the left, right, top and bottom edges; q / p is the fraction of the way
    // to b where that edge is crossed. With a.x -10, b.x 30 and x0 0, the left edge gives -10 /
    // -40, so the kept part starts at 0.25, which is x 0.
    const double q[4] = {a.x - x0, x1 - a.x, a.y - y0, y1 - a.y};
    for (int i = 0; i < 4; ++i) {
        // A NaN would pass the comparisons below, which are all false for it.
        if (!std::isfinite(q[i]))
            return false;
        // The segment runs parallel to this edge and never crosses it: it is wholly on one side,
        // told by the sign of q.
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        // A negative p means the line is entering across this edge, which raises the start; a
        // positive one means it is leaving, which lowers the end.
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    // Both new ends are measured from the old a, which the next line overwrites.
    const ScreenPoint start = a;
    a = {start.x + t0 * dx, start.y + t0 * dy};
    b = {start.x + t1 * dx, start.y + t1 * dy};
    return true;
}

int Pixel(double v) {
    // Callers bound the value first, since the rounded result has to fit an int.
    return static_cast<int>(std::lround(v));
}

void DrawCornerMarker(CRenderContext& v, const Vector3& p, Colour colour, int half) {
    ScreenPoint s, unused;
    // The same point is given as both ends, so it is either projected as it is or refused, never
    // moved by the near plane cut.
    if (!ProjectSegment(v, p, p, s, unused))
        return;
    // A marker centred just outside the view still shows the part that reaches in.
    const double margin = half + 1;
    if (!std::isfinite(s.x) || !std::isfinite(s.y) || s.x < v.viewLeft - margin || s.y < v.viewTop - margin ||
        s.x > v.viewLeft + v.width + margin || s.y > v.viewTop + v.height + margin)
        return;
    const int x = Pixel(s.x), y = Pixel(s.y);
    v.dc->FillRect({x - half, y - half, x + half, y + half}, colour);
}

} // namespace

void DrawLeakPath(CRenderContext& v, const LeakPath& path) {
    if (!v.dc || path.corners.empty())
        return;
    // A few pixels beyond the view, so lines leaving it keep their width to the edge.
    const double margin = 8;
    const double x0 = v.viewLeft - margin, y0 = v.viewTop - margin;
    const double x1 = v.viewLeft + v.width + margin, y1 = v.viewTop + v.height + margin;
    const Pen old = v.dc->SelectPen({kLeakPathColour, kLeakPathPenWidth});
    for (size_t i = 1; i < path.corners.size(); ++i) {
        ScreenPoint a, b;
        if (!ProjectSegment(v, path.corners[i - 1], path.corners[i], a, b) ||
            !ClipToRect(a, b, x0, y0, x1, y1))
            continue;
        v.dc->MoveTo(Pixel(a.x), Pixel(a.y));
        v.dc->LineTo(Pixel(b.x), Pixel(b.y));
    }
    v.dc->RestorePen(old);
    // Markers go over the lines, and the current one last and smaller, so that on the first corner
    // the start colour still shows around it.
    DrawCornerMarker(v, path.corners.front(), kLeakStartColour, 4);
    if (path.current >= 0 && path.current < static_cast<int>(path.corners.size()))
        DrawCornerMarker(v, path.corners[static_cast<size_t>(path.current)], kLeakCurrentColour, 3);
}

void AimCamera(CRenderContext& v, const Vector3& d) {
    const double length = Length(d);
    // Written as a negation so that a NaN length is turned away too.
    if (!(length > 0) || !std::isfinite(length))
        return;
    constexpr double kUnitsPerRadian = 4096.0 / std::numbers::pi;
    // Half a turn is 4096 units and yaw 0 looks along +z, so a direction along +x gives -2048.
    v.yaw = std::atan2(-d.x, d.z) * kUnitsPerRadian;
    // Rounding can take the ratio just past 1, where asin gives NaN; hence the inner clamp.
    v.pitch = std::clamp(std::asin(std::clamp(d.y / length, -1.0, 1.0)) * kUnitsPerRadian, -kQuarterTurn,
                         kQuarterTurn);
    v.roll = 0;
}

void ShowLeakPoint(ViewState& view, const LeakPath& path) {
    const int n = static_cast<int>(path.corners.size());
    if (path.current < 0 || path.current >= n)
        return;
    const auto i = static_cast<size_t>(path.current);
    const Vector3 corner = path.corners[i];
    CRenderContext& rc = view.renderer;
    // This stays the final position for plan views, for a path of one corner and where the
    // neighbouring corner coincides with this one.
    rc.eye = corner;
    if (!IsPerspectiveView(view.viewType) || n < 2)
        return;
    const Vector3 along =
        i + 1 < path.corners.size() ? path.corners[i + 1] - corner : corner - path.corners[i - 1];
    const double length = Length(along);
    if (!(length > 0))
        return;
    AimCamera(rc, along);
    // A step back along the path, so the corner and its marker stand in view ahead; never back
    // past the corner before, the way the path came through open space.
    double back = kLeakCameraBack;
    // With the corner before only 20 units away, the camera stands 20 back instead of 48. The
    // first corner has none before it and takes the full step.
    if (i > 0)
        back = std::min(back, Length(corner - path.corners[i - 1]));
    rc.eye = corner - along * (back / length);
}

} // namespace keldo
