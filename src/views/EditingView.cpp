#include "views/EditingView.h"

#include "views/RenderContext.h"

#include "document/CommandIds.h"
#include "settings/GlobalSettings.h"

#include <algorithm>

namespace keldo {

namespace {

constexpr int kDragEdge = 2;
constexpr double kMinZoom = 0.001;
constexpr double kQuarterTurn = 2048.0;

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
        state.anchor = input_.CursorPos();
        if (!cursorHidden_)
            input_.HideCursor();
        cursorHidden_ = true;
    }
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
    input_.CaptureMouse();
    // Select Brush picks on release and leaves the cursor alone.
    StartDrag(client, target_.Mode() != cmd::kModeSelectBrush);
}

void CEditingView::OnRightButtonDown(MouseButtons held, const Point& client) {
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
        const double dx = state.anchor.x - cursor.x;
        const double dy = state.anchor.y - cursor.y;
        if (dx != 0 || dy != 0) {
            if (mode == cmd::kModeCamera)
                StepCamera(held, dx, dy);
            else
                StepTool(mode, held, dx, dy);
            window_.RedrawNow();
        }
        input_.SetCursorPos(state.anchor);
    } else if (mode == cmd::kModeSelectBox) {
        const Rect previous = Between(state.anchor, state.lastCorner);
        const Rect current = Between(state.anchor, client);
        state.lastCorner = client;
        window_.DrawDragFrame(current, &previous, kDragEdge);
    }
}

void CEditingView::StepCamera(MouseButtons held, double dx, double dy) {
    const bool both = held.left && held.right;
    if (IsPerspectiveView(state.viewType)) {
        if (both) {
            camera_.MoveCamera(dx, dy, 0);
        } else if (held.left) {
            camera_.TurnCamera(6 * dx, 0, 0);
            camera_.MoveCamera(0, 0, dy);
        } else if (held.right) {
            camera_.TurnCamera(6 * dx, 6 * dy, 0);
        }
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
    case cmd::kModeMoveRotate: {
        auto move = [&](double a, double b, double c) { target_.MoveStep(a, b, c); };
        if (persp) {
            if (both)
                move(dx, -dy, 0);
            else if (leftOnly)
                move(dx, 0, -dy);
            else if (rightOnly)
                target_.RotateStep(6 * dx, 6 * dy, 0);
        } else if (rightOnly) {
            if (top)
                target_.RotateStep(6 * dx, 0, 0);
            else if (side)
                target_.RotateStep(0, 6 * dx, 0);
            else if (front)
                target_.RotateStep(0, 0, 6 * dx);
        } else if (held.left) {
            planMove(move);
        }
        break;
    }
    case cmd::kModeScale:
        if (persp) {
            if (both)
                target_.ScaleStep(dx, dx, dx);
            else if (leftOnly)
                target_.ScaleStep(dx, 0, -dy);
            else if (rightOnly)
                target_.ScaleStep(dx, -dy, 0);
        } else if (both) {
            if (top)
                target_.ScaleStep(dx, 0, dx);
            else if (side)
                target_.ScaleStep(0, dx, dx);
            else if (front)
                target_.ScaleStep(dx, dx, 0);
        } else if (leftOnly) {
            planMove([&](double a, double b, double c) { target_.ScaleStep(a, b, c); });
        }
        break;
    case cmd::kModeShear:
        if (persp) {
            if (leftOnly)
                target_.ShearStep(dx, 0, -dy);
            else if (rightOnly)
                target_.ShearStep(dx, -dy, 0);
        } else if (leftOnly) {
            if (top)
                target_.ShearStep(-dy, 0, dx);
            else if (side)
                target_.ShearStep(0, 0, dx);
            else if (front)
                target_.ShearStep(dx, 0, 0);
        }
        break;
    case cmd::kModeEntity: {
        auto move = [&](double a, double b, double c) { target_.MoveCurrentEntity(a, b, c); };
        if (persp) {
            if (both)
                move(dx, -dy, 0);
            else if (leftOnly)
                move(dx, 0, -dy);
        } else if (held.left) {
            planMove(move);
        }
        break;
    }
    default:
        break;
    }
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

void CEditingView::OnActivate() {
    Globals().activeAxisMask = state.axisMask;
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
