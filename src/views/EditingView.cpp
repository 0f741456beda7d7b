// SPDX-License-Identifier: GPL-2.0-or-later
#include "views/EditingView.h"

#include "views/CameraMarkers.h"
#include "views/RenderContext.h"

#include "document/CommandIds.h"
#include "geometry/ViewAxes.h"
#include "settings/GlobalSettings.h"

#include <algorithm>
#include <cmath>

namespace keldo {

namespace {

constexpr int kDragEdge = 2;
constexpr double kQuarterTurn = 2048.0;
// Each wheel notch zooms a plan view by this factor, or moves the camera this far (times 4
// world units, as every camera move) at the plain speed.
constexpr double kWheelZoom = 1.25;
constexpr double kWheelAdvance = 16.0;
// The plain flying speed holds at this distance from what is under the cursor; nearer it
// slows down, farther it speeds up, within the factor limits.
constexpr double kPlainSpeedDistance = 384.0;
constexpr double kMinSpeedFactor = 1.0 / 8.0;
constexpr double kMaxSpeedFactor = 16.0;
// How near (pixels) a click must come to a camera marker to take it.
constexpr int kCameraReach = 8;

bool IsDragTool(int mode) {
    return mode == cmd::kModeCamera || mode == cmd::kModeMoveRotate || mode == cmd::kModeScale ||
           mode == cmd::kModeShear || mode == cmd::kModeEntity;
}

bool IsToolCommand(int id) {
    return id == cmd::kModeCamera || id == cmd::kModeMoveRotate || id == cmd::kModeScale ||
           id == cmd::kModeShear || id == cmd::kModeEntity || id == cmd::kModeSelectBox;
}

int AxisBit(int id) {
    switch (id) {
    case cmd::kAxisX:
        return kAxisX;
    case cmd::kAxisY:
        return kAxisY;
    case cmd::kAxisZ:
        return kAxisZ;
    default:
        return 0;
    }
}

Rect Between(const Point& a, const Point& b) {
    return Rect{a.x, a.y, b.x, b.y}.Normalized();
}

} // namespace

CEditingView::CEditingView(ViewState& viewState, EditingTarget& target, CameraControl& camera,
                           ViewWindow& window, InputState& input)
    : state(viewState), target_(target), camera_(camera), window_(window), input_(input) {}

void CEditingView::StartDrag(const Point& client, bool hide) {
    if (target_.Mode() == cmd::kModeSelectBox) {
        state.anchor = state.lastCorner = client;
        const Rect empty{client.x, client.y, client.x, client.y};
        window_.DrawDragFrame(empty, nullptr, kDragEdge);
        return;
    }
    if (hide) {
        state.anchor = ref_ = input_.CursorPos();
        pressPoint_ = client;
        if (!cursorHidden_)
            input_.HideCursor();
        cursorHidden_ = true;
    }
}

void CEditingView::NoteUse() {
    const CRenderContext& r = state.renderer;
    target_.NoteViewUsed(state.viewType, r.eye, CameraForward({r.eye, r.yaw, r.pitch}));
}

void CEditingView::RestoreCursor() {
    if (!cursorHidden_)
        return;
    cursorHidden_ = false;
    input_.SetCursorPos(state.anchor);
    input_.ShowCursor();
}

void CEditingView::OnLeftButtonDown(MouseButtons held, const Point& client) {
    if (held.right)
        return;
    NoteUse();
    input_.CaptureMouse();
    const int mode = target_.Mode();
    const bool plan = !IsPerspectiveView(state.viewType);
    // In the plan views the left button drags with the cursor in sight; a camera tool press on
    // a camera marker takes that camera.
    if (plan && IsDragTool(mode)) {
        follow_ = true;
        entityCarry_ = {};
        state.anchor = ref_ = input_.CursorPos();
        pressPoint_ = client;
        if (mode == cmd::kModeCamera)
            draggedCamera_ = CameraAt(client);
        return;
    }
    // Select Brush picks on release and leaves the cursor alone.
    StartDrag(client, mode != cmd::kModeSelectBrush);
}

void CEditingView::OnRightButtonDown(MouseButtons held, const Point& client) {
    NoteUse();
    if (target_.Mode() == cmd::kModeEntity)
        target_.PickEntity(client);
    if (held.left)
        return;
    input_.CaptureMouse();
    StartDrag(client, true);
}

void CEditingView::OnMouseMove(MouseButtons held, const Point& client) {
    if (!input_.HasCapture())
        return;
    const int mode = target_.Mode();
    if (IsDragTool(mode)) {
        const Point cursor = input_.CursorPos();
        const double dx = ref_.x - cursor.x;
        const double dy = ref_.y - cursor.y;
        if (dx != 0 || dy != 0) {
            if (draggedCamera_ >= 0 && cameras_) {
                // The marker goes where the cursor goes.
                cameras_->MoveCamera(draggedCamera_, -PlanDelta(dx, dy));
            } else if (mode == cmd::kModeCamera) {
                StepCamera(held, dx, dy);
            } else {
                StepTool(mode, held, dx, dy);
            }
            window_.RedrawNow();
            target_.RedrawOtherViews();
        }
        if (follow_)
            ref_ = cursor;
        else
            input_.SetCursorPos(state.anchor);
    } else if (mode == cmd::kModeSelectBox) {
        const Rect previous = Between(state.anchor, state.lastCorner);
        const Rect current = Between(state.anchor, client);
        state.lastCorner = client;
        window_.DrawDragFrame(current, &previous, kDragEdge);
    }
}

Vector3 CEditingView::PlanDelta(double dx, double dy) const {
    Vector3 d;
    ScreenAxes axes;
    if (PlanScreenAxes(state.viewType, axes)) {
        SetComponent(d, axes.right, dx / state.zoom);
        SetComponent(d, axes.up, -dy / state.zoom);
    }
    return d;
}

double CEditingView::FlySpeed(const Point& client) {
    const double distance = target_.DistanceUnder(client);
    const double factor =
        distance < 0 ? 1.0 : std::clamp(distance / kPlainSpeedDistance, kMinSpeedFactor, kMaxSpeedFactor);
    return Globals().cameraSpeed * factor;
}

int CEditingView::CameraAt(const Point& client) const {
    // Only where this view was last drawn as the plan it is, so the markers are where they show.
    if (!cameras_ || state.renderer.drawType != state.viewType)
        return -1;
    const std::vector<CameraMarker> markers = cameras_->Cameras();
    int best = -1;
    long long bestDistance = 0;
    for (int i = 0; i < static_cast<int>(markers.size()); ++i) {
        const Point p = state.renderer.ProjectPoint(markers[i].eye);
        const long long ddx = static_cast<long long>(p.x) - client.x, ddy = static_cast<long long>(p.y) - client.y;
        const long long d = ddx * ddx + ddy * ddy;
        if (d <= kCameraReach * kCameraReach && (best < 0 || d < bestDistance)) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

void CEditingView::StepCamera(MouseButtons held, double dx, double dy) {
    const bool both = held.left && held.right;
    if (IsPerspectiveView(state.viewType)) {
        // Flying goes as fast as the setting and the distance to what lies ahead say.
        if (both) {
            const double speed = FlySpeed(pressPoint_);
            camera_.MoveCamera(dx * speed, dy * speed, 0);
        } else if (held.left) {
            camera_.TurnCamera(6 * dx, 0, 0);
            camera_.MoveCamera(0, 0, dy * FlySpeed(pressPoint_));
        } else if (held.right) {
            camera_.TurnCamera(6 * dx, 6 * dy, 0);
        }
    } else if (held.left && follow_) {
        // The picture moves with the cursor: the world point under it stays under it.
        const Vector3 d = PlanDelta(dx, dy);
        camera_.ShiftEye(d.x, d.y, d.z);
    } else if (held.left) {
        if (state.viewType == cmd::kViewTop)
            camera_.PanCamera(-dx, 0, dy);
        else if (state.viewType == cmd::kViewSide)
            camera_.PanCamera(0, dy, -dx);
        else if (state.viewType == cmd::kViewFront)
            camera_.PanCamera(-dx, dy, 0);
    } else if (held.right) {
        state.zoom += 0.001 * dy;
    }
    state.zoom = std::max(state.zoom, kMinZoom);
}

void CEditingView::StepTool(int mode, MouseButtons held, double dx, double dy) {
    const bool both = held.left && held.right;
    const bool leftOnly = held.left && !held.right;
    const bool rightOnly = held.right && !held.left;
    const bool persp = IsPerspectiveView(state.viewType);
    const bool top = state.viewType == cmd::kViewTop, side = state.viewType == cmd::kViewSide;
    const bool front = state.viewType == cmd::kViewFront;
    // Rotation turns by the pixel whatever the drag; the other steps of a drag that follows
    // the cursor go in world units (dx, dy scaled by 1 / zoom), to the operations that take them.
    const double rx = dx, ry = dy;
    if (follow_) {
        dx /= state.zoom;
        dy /= state.zoom;
    }
    auto scale = [&](double a, double b, double c) {
        if (follow_)
            target_.ScaleStepBySize(a, b, c);
        else
            target_.ScaleStep(a, b, c);
    };
    auto shear = [&](double a, double b, double c) {
        if (follow_)
            target_.ShearStepByDistance(a, b, c);
        else
            target_.ShearStep(a, b, c);
    };
    auto move = [&](double a, double b, double c) { target_.MoveStep(a, b, c); };
    auto entity = [&](double a, double b, double c) { StepEntity(a, b, c); };
    // The deltas in the plane a plan view shows: (x, y, z) of the world for the mouse's
    // sideways and up-down motion.
    auto planMove = [&](auto step) {
        if (top)
            step(dx, 0, -dy);
        else if (side)
            step(0, -dy, dx);
        else if (front)
            step(dx, -dy, 0);
    };
    switch (mode) {
    case cmd::kModeMoveRotate:
        if (persp) {
            if (both)
                move(dx, -dy, 0);
            else if (leftOnly)
                move(dx, 0, -dy);
            else if (rightOnly)
                target_.RotateStep(6 * rx, 6 * ry, 0);
        } else if (rightOnly) {
            if (top)
                target_.RotateStep(6 * rx, 0, 0);
            else if (side)
                target_.RotateStep(0, 6 * rx, 0);
            else if (front)
                target_.RotateStep(0, 0, 6 * rx);
        } else if (held.left) {
            planMove(move);
        }
        break;
    case cmd::kModeScale:
        if (persp) {
            if (both)
                scale(dx, dx, dx);
            else if (leftOnly)
                scale(dx, 0, -dy);
            else if (rightOnly)
                scale(dx, -dy, 0);
        } else if (both) {
            if (top)
                scale(dx, 0, dx);
            else if (side)
                scale(0, dx, dx);
            else if (front)
                scale(dx, dx, 0);
        } else if (leftOnly) {
            planMove(scale);
        }
        break;
    case cmd::kModeShear:
        if (persp) {
            if (leftOnly)
                shear(dx, 0, -dy);
            else if (rightOnly)
                shear(dx, -dy, 0);
        } else if (leftOnly) {
            if (top)
                shear(-dy, 0, dx);
            else if (side)
                shear(0, 0, dx);
            else if (front)
                shear(dx, 0, 0);
        }
        break;
    case cmd::kModeEntity:
        if (persp) {
            if (both)
                entity(dx, -dy, 0);
            else if (leftOnly)
                entity(dx, 0, -dy);
        } else if (held.left) {
            planMove(entity);
        }
        break;
    default:
        break;
    }
}

void CEditingView::StepEntity(double a, double b, double c) {
    if (!follow_) {
        target_.MoveCurrentEntity(a, b, c);
        return;
    }
    // An entity moves in whole units: hand on whole units and keep the rest for the next step,
    // so the entity keeps up with the cursor however small the steps are.
    const Vector3 wanted = entityCarry_ + Vector3{a, b, c};
    const Vector3 whole{std::round(wanted.x), std::round(wanted.y), std::round(wanted.z)};
    entityCarry_ = wanted - whole;
    if (whole.x != 0 || whole.y != 0 || whole.z != 0)
        target_.MoveCurrentEntity(whole.x, whole.y, whole.z);
}

void CEditingView::OnLeftButtonUp(MouseButtons held, const Point& client) {
    if (held.right)
        return;
    EndButtonDrag(true, client);
}

void CEditingView::OnRightButtonUp(MouseButtons held, const Point& client) {
    if (held.left)
        return;
    EndButtonDrag(false, client);
}

// What both button releases do once no other button is held. They differ only in where the
// entity end comes in a move drag (after the brush ends for the left button, before them for
// the right), in the entity tool (left only), in whether the selection box selects or
// deselects, and in Select Brush (left only).
void CEditingView::EndButtonDrag(bool left, const Point& client) {
    if (input_.HasCapture())
        input_.ReleaseMouse();
    follow_ = false;
    draggedCamera_ = -1;
    NoteUse(); // where the drag left the view
    const int mode = target_.Mode();
    switch (mode) {
    case cmd::kModeMoveRotate:
        if (!left)
            target_.EndEntityMove();
        target_.EndMove();
        target_.EndRotate();
        if (left)
            target_.EndEntityMove();
        break;
    case cmd::kModeScale:
        target_.EndScale();
        break;
    case cmd::kModeShear:
        target_.EndShear();
        break;
    case cmd::kModeEntity:
        if (left)
            target_.EndEntityMove();
        break;
    default:
        break;
    }
    if (mode == cmd::kModeSelectBox) {
        target_.BoxSelect(Between(state.anchor, client), left);
        RestoreCursor();
        target_.RedrawAllViews();
        return;
    }
    if (left && mode == cmd::kModeSelectBrush) {
        target_.PickBrush(client);
        RestoreCursor(); // a right press before the left one hid it
        target_.RedrawAllViews();
        return;
    }
    RestoreCursor();
    target_.RedrawAllViews();
}

void CEditingView::ToggleCamera() {
    if (target_.Mode() == cmd::kModeCamera) {
        target_.SetMode(target_.ModeBeforeCamera());
    } else {
        target_.SetModeBeforeCamera(target_.Mode());
        target_.SetMode(cmd::kModeCamera);
    }
}

void CEditingView::OnMiddleButtonUp(MouseButtons held) {
    if (held.left || held.right)
        return;
    ToggleCamera();
}

void CEditingView::OnKeyDown(ViewKey key) {
    switch (key) {
    case ViewKey::Space:
        // Asked now, not from the message: a drag in progress keeps its tool.
        if (!input_.IsLeftButtonDown() && !input_.IsRightButtonDown())
            ToggleCamera();
        break;
    case ViewKey::Delete:
        target_.DeleteSelected();
        break;
    case ViewKey::PadPlus:
        target_.ChangeGridSize(true);
        break;
    case ViewKey::PadMinus:
        target_.ChangeGridSize(false);
        break;
    case ViewKey::Other:
        break;
    }
}

void CEditingView::OnWheel(double notches, const Point& client) {
    if (notches == 0 || !std::isfinite(notches))
        return;
    if (IsPerspectiveView(state.viewType)) {
        camera_.MoveCamera(0, 0, kWheelAdvance * notches * FlySpeed(client));
        NoteUse();
        window_.RedrawNow();
        target_.RedrawOtherViews(); // the plan views show where the camera went
        return;
    }
    ScreenAxes axes;
    if (!PlanScreenAxes(state.viewType, axes))
        return;
    const double before = state.zoom;
    state.zoom = std::clamp(before * std::pow(kWheelZoom, notches), kMinZoom, kMaxZoom);
    // The world point under the cursor stays under it: the centre moves by the cursor's offset
    // from it times the change of units per pixel.
    const CRenderContext& rc = state.renderer;
    const double change = 1 / before - 1 / state.zoom;
    Vector3 shift;
    SetComponent(shift, axes.right, (client.x - rc.centreX) * change);
    SetComponent(shift, axes.up, (rc.centreY - client.y) * change);
    camera_.ShiftEye(shift.x, shift.y, shift.z);
    NoteUse();
    window_.RedrawNow();
}

void CEditingView::OnActivate() {
    Globals().activeAxisMask = state.axisMask;
    NoteUse();
    UpdateTitle();
}

void CEditingView::UpdateTitle() {
    window_.SetFrameTitle(FrameTitle(state.viewType));
}

bool CEditingView::OnCommand(int id) {
    if (IsToolCommand(id)) {
        target_.SetMode(id);
        return true;
    }
    if (const int bit = AxisBit(id)) {
        state.axisMask ^= bit;
        Globals().activeAxisMask = state.axisMask;
        const std::string axis = id == cmd::kAxisX ? "X" : id == cmd::kAxisY ? "Y" : "Z";
        target_.ShowStatusMessage((state.axisMask & bit) ? axis + " axis on: drags move along it again"
                                                         : axis + " axis locked: drags keep it as it is");
        return true;
    }
    if (*FrameTitle(id) != 0) {
        state.viewType = id;
        window_.RedrawNow();
        UpdateTitle();
        return true;
    }
    switch (id) {
    case cmd::kShowBrush:
        target_.SetShowBrush(!target_.ShowBrush());
        target_.RedrawAllViews();
        return true;
    case cmd::kResetBrush:
        target_.ResetCurrent();
        target_.RedrawAllViews();
        return true;
    case cmd::kRotate90: {
        // A quarter turn about the axis the view looks along, committed at once so that the
        // saved brush holds the turn the views show.
        if (state.viewType == cmd::kViewSide)
            target_.RotateQuarterTurn(0, kQuarterTurn, 0);
        else if (state.viewType == cmd::kViewFront)
            target_.RotateQuarterTurn(0, 0, kQuarterTurn);
        else
            target_.RotateQuarterTurn(kQuarterTurn, 0, 0);
        target_.RedrawAllViews();
        return true;
    }
    default:
        return false;
    }
}

std::optional<ViewCommandState> CEditingView::UpdateCommand(int id) const {
    if (IsToolCommand(id))
        return ViewCommandState{true, true, target_.Mode() == id};
    if (const int bit = AxisBit(id))
        return ViewCommandState{true, true, (state.axisMask & bit) != 0};
    if (*FrameTitle(id) != 0)
        return ViewCommandState{true, true, state.viewType == id};
    switch (id) {
    case cmd::kShowBrush:
        return ViewCommandState{true, true, target_.ShowBrush()};
    case cmd::kResetBrush:
    case cmd::kRotate90:
        return ViewCommandState{};
    case cmd::kCreateGroup:
    case cmd::kAddSelectedToGroup:
        return ViewCommandState{target_.AnySelected(), false, false};
    default:
        return std::nullopt;
    }
}

} // namespace keldo
