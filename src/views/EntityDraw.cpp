// SPDX-License-Identifier: GPL-2.0-or-later
#include "views/EntityDraw.h"

#include "csg/SolidQueries.h"
#include "entities/Entity.h"
#include "geometry/ViewAxes.h"
#include "views/Fixed.h"
#include "views/RenderContext.h"

#include <algorithm>
#include <cmath>

namespace keldo {

namespace {

constexpr int kCrossArm = 3;
// Edges of a box partly hidden are tested this many pixels apart, at most this many times.
constexpr double kOcclusionStep = 8.0;
constexpr int kMaxOcclusionPieces = 16;
constexpr double kSmallBoxPixels = 12.0;

void DrawCross(DeviceContext& dc, const Point& p) {
    dc.MoveTo(p.x - kCrossArm, p.y);
    dc.LineTo(p.x + kCrossArm + 1, p.y);
    dc.MoveTo(p.x, p.y - kCrossArm);
    dc.LineTo(p.x, p.y + kCrossArm + 1);
}

Vector3 Corner(const Vector3& lo, const Vector3& hi, int bits) {
    return {bits & 1 ? hi.x : lo.x, bits & 2 ? hi.y : lo.y, bits & 4 ? hi.z : lo.z};
}

void DrawInPlan(CRenderContext& view, const CEntity& entity, const EntityStyle& style) {
    ScreenAxes axes;
    PlanScreenAxes(view.drawType, axes);
    const Vector3 lo = entity.dragOrigin + style.look.mins, hi = entity.dragOrigin + style.look.maxs;
    const Point a = view.ProjectPoint(lo), b = view.ProjectPoint(hi);
    const Rect box = Rect{a.x, a.y, b.x, b.y}.Normalized();
    const Size client = view.dc->ClientSize();
    if (box.right < 0 || box.bottom < 0 || box.left > client.width || box.top > client.height)
        return;
    DeviceContext& dc = *view.dc;
    dc.MoveTo(box.left, box.top);
    dc.LineTo(box.right, box.top);
    dc.LineTo(box.right, box.bottom);
    dc.LineTo(box.left, box.bottom);
    dc.LineTo(box.left, box.top);
    DrawCross(dc, view.ProjectPoint(entity.dragOrigin));
    if (view.drawZoom >= kEntityNameZoom) {
        const std::string name = entity.GetClassname();
        if (!name.empty())
            dc.DrawLabel(box.left, box.bottom + 2, name, style.look.colour.value_or(kWhite));
    }
}

// The part of the segment a..b (world) at camera depth NEAR_DEPTH or more, as parameters
// t0 <= t1 along it; false when none of it is.
bool InFrontPart(const CRenderContext& view, const Vector3& a, const Vector3& b, double& t0, double& t1) {
    Vector3 ca = a, cb = b;
    view.viewMatrix.TransformPoint(ca);
    view.viewMatrix.TransformPoint(cb);
    t0 = 0;
    t1 = 1;
    if (ca.z < NEAR_DEPTH && cb.z < NEAR_DEPTH)
        return false;
    if (ca.z < NEAR_DEPTH)
        t0 = (NEAR_DEPTH - ca.z) / (cb.z - ca.z);
    else if (cb.z < NEAR_DEPTH)
        t1 = (NEAR_DEPTH - ca.z) / (cb.z - ca.z);
    return true;
}

Point Projected(const CRenderContext& view, const Vector3& world) {
    Vector3 c = world;
    view.viewMatrix.TransformPoint(c);
    const double z = std::max(c.z, NEAR_DEPTH);
    return {SaturateInt(view.centreX + view.focalX * c.x / z), SaturateInt(view.centreY + view.focalY * c.y / z)};
}

// Whether any of the box can show: some corner in front of the near plane, and the box's
// projection touching the view. size is how many pixels the projection spans (its larger side;
// very large when the box reaches behind the near plane).
bool InView(const CRenderContext& view, const Vector3& lo, const Vector3& hi, double& size) {
    int left = 0, right = 0, above = 0, below = 0, behind = 0;
    double x0 = 1e300, x1 = -1e300, y0 = 1e300, y1 = -1e300;
    for (int c = 0; c < 8; ++c) {
        Vector3 q = Corner(lo, hi, c);
        view.viewMatrix.TransformPoint(q);
        if (q.z < NEAR_DEPTH) {
            ++behind;
            continue;
        }
        const double x = view.centreX + view.focalX * q.x / q.z, y = view.centreY + view.focalY * q.y / q.z;
        left += x < 0;
        right += x > view.width;
        above += y < 0;
        below += y > view.height;
        x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    }
    if (behind == 8)
        return false;
    size = behind > 0 ? 1e300 : std::max(x1 - x0, y1 - y0);
    // A box partly behind the near plane may reach anywhere; otherwise it must not lie wholly
    // beyond one edge.
    const int inFront = 8 - behind;
    return behind > 0 || (left < inFront && right < inFront && above < inFront && below < inFront);
}

void DrawInPerspective(CRenderContext& view, const CEntity& entity, const EntityStyle& style) {
    const Vector3 lo = entity.dragOrigin + style.look.mins, hi = entity.dragOrigin + style.look.maxs;
    // A camera inside the box (standing at the player start) would see it as lines across the
    // whole view: it is left out.
    const Vector3& e = view.eye;
    if (e.x > lo.x && e.x < hi.x && e.y > lo.y && e.y < hi.y && e.z > lo.z && e.z < hi.z)
        return;
    double size = 0;
    if (!InView(view, lo, hi, size))
        return;
    const SolidTree* world = style.occluder;
    // Walked from the entity toward the eye: a hidden one meets its solid soonest that way.
    auto seen = [&](const Vector3& p) { return !world || world->SegmentClear(p, view.eye); };
    // Most boxes are wholly in sight or wholly hidden: the centre and then the corners tell,
    // as soon as one of them differs. A box a few pixels wide is seen or hidden with its centre.
    const bool centreSeen = seen(entity.dragOrigin);
    bool whole = centreSeen, any = centreSeen;
    for (int c = 0; c < 8 && whole == any && size >= kSmallBoxPixels; ++c) {
        const bool s = seen(Corner(lo, hi, c));
        whole = whole && s;
        any = any || s;
    }
    if (!any)
        return;
    DeviceContext& dc = *view.dc;
    for (int c = 0; c < 8; ++c)
        for (int bit : {1, 2, 4}) {
            if (c & bit)
                continue;
            const Vector3 a = Corner(lo, hi, c), b = Corner(lo, hi, c | bit);
            double t0, t1;
            if (!InFrontPart(view, a, b, t0, t1))
                continue;
            const Vector3 from = a + (b - a) * t0, to = a + (b - a) * t1;
            const Point pf = Projected(view, from), pt = Projected(view, to);
            if (whole) {
                dc.MoveTo(pf.x, pf.y);
                dc.LineTo(pt.x, pt.y);
                continue;
            }
            // Partly hidden: the pieces whose middles the eye sees are drawn.
            const double pixels = std::hypot(double(pt.x - pf.x), double(pt.y - pf.y));
            const int pieces = std::clamp(static_cast<int>(pixels / kOcclusionStep), 1, kMaxOcclusionPieces);
            for (int k = 0; k < pieces; ++k) {
                const double s0 = double(k) / pieces, s1 = double(k + 1) / pieces;
                if (!seen(from + (to - from) * ((s0 + s1) / 2)))
                    continue;
                const Point q0 = Projected(view, from + (to - from) * s0);
                const Point q1 = Projected(view, from + (to - from) * s1);
                dc.MoveTo(q0.x, q0.y);
                dc.LineTo(q1.x, q1.y);
            }
        }
    Vector3 centre = entity.dragOrigin;
    view.viewMatrix.TransformPoint(centre);
    if (centreSeen && centre.z >= NEAR_DEPTH)
        DrawCross(dc, Projected(view, entity.dragOrigin));
}

} // namespace

void DrawEntity(CRenderContext& view, const CEntity& entity, const EntityStyle& style) {
    if (entity.eStyle != ENTITY_POINT || !entity.IsVisible())
        return;
    const Pen old = view.dc->SelectPen({style.look.colour.value_or(kWhite), style.penWidth});
    if (IsPerspectiveView(view.drawType))
        DrawInPerspective(view, entity, style);
    else
        DrawInPlan(view, entity, style);
    view.dc->RestorePen(old);
}

} // namespace keldo
