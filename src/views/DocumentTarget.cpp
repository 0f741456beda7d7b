// SPDX-License-Identifier: GPL-2.0-or-later
#include "views/DocumentTarget.h"

#include "document/Document.h"

namespace keldo {

// Carries a view's editing calls over to the level document. Steps, ends and settings pass
// straight through, while calls that bring a pixel or a box first go through view_ to become world
// points or a line of sight. Both the document and the view are held by reference, so they must
// outlive the target.
int DocumentTarget::Mode() const {
    return doc_.mode;
}
void DocumentTarget::SetMode(int mode) {
    doc_.mode = mode;
}
int DocumentTarget::ModeBeforeCamera() const {
    return doc_.modeBeforeCamera;
}
void DocumentTarget::SetModeBeforeCamera(int mode) {
    doc_.modeBeforeCamera = mode;
}
// The document keeps this flag as a number: any nonzero value reads as shown, and the setter
// stores 1 or 0.
bool DocumentTarget::ShowBrush() const {
    return doc_.showBrush != 0;
}
void DocumentTarget::SetShowBrush(bool show) {
    doc_.showBrush = show ? 1 : 0;
}
bool DocumentTarget::AnySelected() const {
    return doc_.AnySelected();
}
void DocumentTarget::MoveStep(double dx, double dy, double dz) {
    doc_.MoveStep(dx, dy, dz);
}
void DocumentTarget::RotateStep(double a, double b, double c) {
    doc_.RotateStep(a, b, c);
}
void DocumentTarget::ScaleStep(double a, double b, double c) {
    doc_.ScaleStep(a, b, c);
}
void DocumentTarget::ShearStep(double a, double b, double c) {
    doc_.ShearStep(a, b, c);
}
// Takes world units, from plan drags that follow the cursor; ScaleStep gets the plain pixel deltas
// of the other drags.
void DocumentTarget::ScaleStepBySize(double a, double b, double c) {
    doc_.ScaleStepBySize(a, b, c);
}
void DocumentTarget::ShearStepByDistance(double a, double b, double c) {
    doc_.ShearStepByDistance(a, b, c);
}
// CEditingView calls this and EndRotate at the end of every move-rotate drag, even when no step of
// that kind was made.
void DocumentTarget::EndMove() {
    doc_.EndMove();
}
void DocumentTarget::EndRotate() {
    doc_.EndRotate();
}
void DocumentTarget::EndScale() {
    doc_.EndScale();
}
void DocumentTarget::EndShear() {
    doc_.EndShear();
}
void DocumentTarget::MoveCurrentEntity(double dx, double dy, double dz) {
    doc_.MoveCurrentEntity(dx, dy, dz);
}
void DocumentTarget::EndEntityMove() {
    doc_.EndEntityMove();
}

void DocumentTarget::PickEntity(const Point& p) {
    doc_.PickEntity(view_.ScreenToWorld(p), view_.ViewType());
}

// The rectangle must be normalized, as Between in CEditingView leaves it. Screen y grows
// downwards, so left 10, top 20, right 50, bottom 80 gives a from pixel (10, 80) and b from (50,
// 20).
void DocumentTarget::BoxSelect(const Rect& r, bool select) {
    // Lower-left and upper-right corners, so that a <= b on both axes of the view.
    const Vector3 a = view_.ScreenToWorld({r.left, r.bottom});
    const Vector3 b = view_.ScreenToWorld({r.right, r.top});
    doc_.BoxSelect(a, b, view_.ViewType(), select);
}

void DocumentTarget::PickBrush(const Point& p) {
    doc_.PickBrush(view_.ScreenToWorld(p), view_.ViewType());
}
void DocumentTarget::ResetCurrent() {
    doc_.ResetCurrent();
}
void DocumentTarget::RotateQuarterTurn(double a, double b, double c) {
    doc_.RotateQuarterTurn(a, b, c);
}
void DocumentTarget::DeleteSelected() {
    doc_.DeleteSelected();
}
void DocumentTarget::ChangeGridSize(bool up) {
    doc_.ChangeGridSize(up);
}
void DocumentTarget::RedrawAllViews() {
    doc_.Redraw();
}
void DocumentTarget::RedrawOtherViews() {
    // The calling view is left out because it redraws itself at once through its window.
    doc_.RedrawExcept(&view_);
}

void DocumentTarget::ShowStatusMessage(const std::string& text) {
    doc_.ShowStatusMessage(text);
}
void DocumentTarget::NoteViewUsed(int viewType, const Vector3& eye, const Vector3& forward) {
    doc_.NoteViewUsed(viewType, eye, forward);
}

double DocumentTarget::DistanceUnder(const Point& client) {
    // Far enough for any level Quake can hold.
    constexpr double kReach = 65536.0;
    Vector3 from, dir;
    // The direction has unit length, so the reach and the distance returned are in world units.
    // CEditingView::FlySpeed takes a negative distance as nothing to measure by and flies at the
    // plain speed.
    view_.PixelRay(client, from, dir);
    return doc_.WorldSolid().DistanceToSolid(from, dir, kReach);
}

} // namespace keldo
