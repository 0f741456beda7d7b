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

void DrawInPerspective(CRenderContext& view, const CEntity& entity, const EntityStyle& style) {
    const Vector3 lo = entity.dragOrigin + style.look.mins, hi = entity.dragOrigin + style.look.maxs;
    const BspNode* world = style.occluder;
    auto seen = [&](const Vector3& p) { return !world || SegmentClear(world, view.eye, p); };
    // Most boxes are wholly in sight or wholly hidden: their corners and centre tell.
    int cornersSeen = 0;
    for (int c = 0; c < 8; ++c)
        cornersSeen += seen(Corner(lo, hi, c));
    const bool centreSeen = seen(entity.dragOrigin);
    if (cornersSeen == 0 && !centreSeen)
        return;
    const bool whole = cornersSeen == 8;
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
    if (centreSeen) {
        double t0, t1;
        if (InFrontPart(view, entity.dragOrigin, entity.dragOrigin, t0, t1))
            DrawCross(dc, Projected(view, entity.dragOrigin));
    }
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
