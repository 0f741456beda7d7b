// SPDX-License-Identifier: GPL-2.0-or-later
// The drag operations: one step per mouse move changes the live values (and, for the group
// set, the transient moveMatrix); the end call snaps, applies the Shift constraint and
// commits into the brush's committed values and placement.

#include "brushes/Brush.h"
#include "platform/InputState.h"
#include "settings/GlobalSettings.h"

#include <cmath>

namespace keldo {

namespace {

constexpr double kDragFactor = 0.005;
constexpr double kMinScale = 0.1;

bool ValidSet(int set) {
    return set == OWN_TRANSFORM || set == GROUP_TRANSFORM;
}

// The nearest multiple of step, halves rounded up. A step of 0 (or one that is not a number)
// has no multiples to snap to, so the value stays as it is.
double Snap(double v, double step) {
    if (step == 0.0 || !std::isfinite(step))
        return v;
    // A step so small that the quotient overflows has no multiple to offer either.
    const double snapped = step * std::floor(v / step + 0.5);
    return std::isfinite(snapped) ? snapped : v;
}

// Which component of d the Shift constraint keeps: 0 x, 1 y, 2 z. Ties go to y over x and to
// z over either.
int Dominant(const Vector3& d) {
    const double ax = std::fabs(d.x), ay = std::fabs(d.y), az = std::fabs(d.z);
    if (ax > ay)
        return az >= ax ? 2 : 0;
    return az >= ay ? 2 : 1;
}

double& Component(Vector3& v, int i) {
    return i == 0 ? v.x : i == 1 ? v.y : v.z;
}

bool AxisOn(int bit) {
    return (Globals().activeAxisMask & bit) != 0;
}

// Pre-multiplies m by T(p) x A x T(-p): the transform A about the pivot p.
template <class Apply> void AboutPivot(Matrix4& m, const Vector3& p, Apply apply) {
    m.Translate(-p.x, -p.y, -p.z);
    apply(m);
    m.Translate(p.x, p.y, p.z);
}

// Adds the steps to the components of the axes the user has enabled (X: x, Y: y, Z: z).
void AddOnAxes(Vector3& v, double dx, double dy, double dz) {
    if (AxisOn(kAxisX))
        v.x += dx;
    if (AxisOn(kAxisY))
        v.y += dy;
    if (AxisOn(kAxisZ))
        v.z += dz;
}

// Snaps the components of the enabled axes to the step, in the same order.
void SnapOnAxes(Vector3& v, double step) {
    if (AxisOn(kAxisX))
        v.x = Snap(v.x, step);
    if (AxisOn(kAxisY))
        v.y = Snap(v.y, step);
    if (AxisOn(kAxisZ))
        v.z = Snap(v.z, step);
}

// While a group transform is dragged, the move matrix alone shows it about the group's pivot.
template <class Apply> void ShowGroupDrag(CKeldoBrush& brush, Apply apply) {
    brush.moveMatrix.SetIdentity();
    AboutPivot(brush.moveMatrix, brush.livePosition[GROUP_TRANSFORM], apply);
}

// At its end a group transform goes into the placement, about the pivot, and the group set
// starts again.
template <class Apply> void CommitGroupTransform(CKeldoBrush& brush, Apply apply) {
    AboutPivot(brush.placement, brush.livePosition[GROUP_TRANSFORM], apply);
    brush.moveMatrix.SetIdentity();
    brush.ResetGroupTransform();
}

} // namespace

void CKeldoBrush::MoveDrag(double dx, double dy, double dz) {
    Vector3& live = livePosition[OWN_TRANSFORM];
    AddOnAxes(live, -dx, -dy, -dz);
    const Vector3 d = live - position[OWN_TRANSFORM];
    moveMatrix.SetIdentity();
    moveMatrix.Translate(d.x, d.y, d.z);
}

Vector3 CKeldoBrush::MoveEndDelta(double step) const {
    Vector3 live = livePosition[OWN_TRANSFORM];
    SnapOnAxes(live, step);
    Vector3 delta = live - position[OWN_TRANSFORM];
    if (CurrentInput().IsShiftDown()) {
        const int keep = Dominant(delta);
        Vector3 only;
        Component(only, keep) = Component(delta, keep);
        delta = only;
    }
    return delta;
}

void CKeldoBrush::MoveEnd(double step) {
    const Vector3 delta = MoveEndDelta(step);
    placement.Translate(delta.x, delta.y, delta.z);
    position[OWN_TRANSFORM] += delta;
    livePosition[OWN_TRANSFORM] = position[OWN_TRANSFORM];
    moveMatrix.SetIdentity();
}

void CKeldoBrush::ShowMoveEnd(double step) {
    const Vector3 d = MoveEndDelta(step);
    moveMatrix.SetIdentity();
    moveMatrix.Translate(d.x, d.y, d.z);
}

void CKeldoBrush::RotateDrag(double a, double b, double c, int set) {
    if (!ValidSet(set))
        return;
    // Each component is enabled by the axis it turns about.
    Vector3& live = liveRotation[set];
    if (AxisOn(kAxisY))
        live.x += a;
    if (AxisOn(kAxisX))
        live.y += b;
    if (AxisOn(kAxisZ))
        live.z += c;
    if (set == GROUP_TRANSFORM) {
        const Vector3 r = live - rotation[GROUP_TRANSFORM];
        ShowGroupDrag(*this, [&](Matrix4& m) { m.Rotate(r.x, r.y, r.z); });
    }
}

Vector3 CKeldoBrush::RotateEndValue(double step, int set) const {
    if (!ValidSet(set))
        return {};
    // Snapping maps the bits to the components in order (X bit: x), unlike RotateDrag.
    Vector3 live = liveRotation[set];
    SnapOnAxes(live, step);
    if (set == GROUP_TRANSFORM || !CurrentInput().IsShiftDown())
        return live;
    Vector3 r = rotation[OWN_TRANSFORM];
    const int keep = Dominant(live - r);
    Component(r, keep) = Component(live, keep);
    return r;
}

void CKeldoBrush::RotateEnd(double step, int set) {
    if (!ValidSet(set))
        return;
    const Vector3 value = RotateEndValue(step, set);
    if (set == GROUP_TRANSFORM) {
        liveRotation[GROUP_TRANSFORM] = value;
        const Vector3 r = value - rotation[GROUP_TRANSFORM];
        CommitGroupTransform(*this, [&](Matrix4& m) { m.Rotate(r.x, r.y, r.z); });
        return;
    }
    rotation[OWN_TRANSFORM] = value;
    liveRotation[OWN_TRANSFORM] = value;
    rotationShown.reset();
}

void CKeldoBrush::ShowRotateEnd(double step, int set) {
    if (!ValidSet(set))
        return;
    const Vector3 value = RotateEndValue(step, set);
    if (set == OWN_TRANSFORM) {
        rotationShown = value;
        return;
    }
    const Vector3 r = value - rotation[GROUP_TRANSFORM];
    ShowGroupDrag(*this, [&](Matrix4& m) { m.Rotate(r.x, r.y, r.z); });
}

void CKeldoBrush::ScaleDrag(double a, double b, double c, int set) {
    if (!ValidSet(set))
        return;
    Vector3& s = scale[set];
    AddOnAxes(s, -(kDragFactor * a), -(kDragFactor * b), -(kDragFactor * c));
    // Written so that a component that is not a number is clamped too.
    for (double* v : {&s.x, &s.y, &s.z})
        if (!(*v >= kMinScale))
            *v = kMinScale;
    if (set == GROUP_TRANSFORM) {
        ShowGroupDrag(*this, [&](Matrix4& m) { m.Scale(s.x, s.y, s.z); });
    }
}

void CKeldoBrush::ScaleEnd(int set) {
    if (set != GROUP_TRANSFORM)
        return; // the own scale is committed as it changes
    const Vector3 s = scale[GROUP_TRANSFORM];
    CommitGroupTransform(*this, [&](Matrix4& m) { m.Scale(s.x, s.y, s.z); });
}

void CKeldoBrush::ShearDrag(double a, double b, double c, int set) {
    if (!ValidSet(set))
        return;
    // The opposite sign to ScaleDrag, and no limit.
    Vector3& s = shear[set];
    AddOnAxes(s, kDragFactor * a, kDragFactor * b, kDragFactor * c);
    if (set == GROUP_TRANSFORM) {
        ShowGroupDrag(*this, [&](Matrix4& m) { m.Shear(s.x, s.y, s.z); });
    }
}

void CKeldoBrush::ShearEnd(int set) {
    if (set != GROUP_TRANSFORM)
        return; // the own shear is committed as it changes
    const Vector3 s = shear[GROUP_TRANSFORM];
    CommitGroupTransform(*this, [&](Matrix4& m) { m.Shear(s.x, s.y, s.z); });
}

} // namespace keldo
