// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "geometry/Vector3.h"
#include "platform/Geometry2D.h"
#include "platform/InputState.h"
#include "views/ViewState.h"

#include <optional>
#include <string>
#include <vector>

namespace keldo {

// The level operations and shared editing state that a view's mouse and keys drive.
// Implemented over the document; points are in the view's client pixels.
class EditingTarget {
public:
    virtual ~EditingTarget() = default;

    virtual int Mode() const = 0;
    virtual void SetMode(int mode) = 0;
    virtual int ModeBeforeCamera() const = 0;
    virtual void SetModeBeforeCamera(int mode) = 0;
    virtual bool ShowBrush() const = 0;
    virtual void SetShowBrush(bool show) = 0;
    virtual bool AnySelected() const = 0;

    virtual void MoveStep(double dx, double dy, double dz) = 0;
    virtual void RotateStep(double a, double b, double c) = 0;
    virtual void ScaleStep(double a, double b, double c) = 0;
    virtual void ShearStep(double a, double b, double c) = 0;
    // The steps of a plan view's drag that follows the cursor, in world units with the signs
    // of the drag steps: the dragged brush's size changes by twice (a, b, c) along its scale
    // axes (so the edge dragged toward follows the cursor), and its shear moves its far edge
    // by (a, b, c).
    virtual void ScaleStepBySize(double a, double b, double c) = 0;
    virtual void ShearStepByDistance(double a, double b, double c) = 0;
    virtual void EndMove() = 0;
    virtual void EndRotate() = 0;
    virtual void EndScale() = 0;
    virtual void EndShear() = 0;
    virtual void MoveCurrentEntity(double dx, double dy, double dz) = 0;
    virtual void EndEntityMove() = 0;
    virtual void PickEntity(const Point& client) = 0;
    virtual void BoxSelect(const Rect& client, bool select) = 0;
    virtual void PickBrush(const Point& client) = 0;
    virtual void ResetCurrent() = 0;
    // Rotate 90: one rotation step committed at once.
    virtual void RotateQuarterTurn(double a, double b, double c) {
        RotateStep(a, b, c);
        EndRotate();
    }
    virtual void DeleteSelected() = 0;
    virtual void ChangeGridSize(bool up) = 0;
    // Redraws every view of the level.
    virtual void RedrawAllViews() = 0;
    // Redraws the level's other views, while a drag in this one goes on.
    virtual void RedrawOtherViews() = 0;
    // How far the world's first solid lies along the line of sight through a pixel of a
    // perspective view; negative when nothing solid is there.
    virtual double DistanceUnder(const Point& client) = 0;
    // A message shown for a while in the status bar.
    virtual void ShowStatusMessage(const std::string& text) = 0;
    // The user worked in a view: a new entity will go to its centre (a plan view) or in front
    // of its camera (a perspective view looking along forward).
    virtual void NoteViewUsed(int viewType, const Vector3& eye, const Vector3& forward) = 0;
};

// The camera of one view (its render context).
class CameraControl {
public:
    virtual ~CameraControl() = default;
    virtual void TurnCamera(double a, double b, double c) = 0;
    virtual void MoveCamera(double a, double b, double c) = 0;
    virtual void PanCamera(double a, double b, double c) = 0;
    // Moves the eye by (x, y, z) world units: the plan views' panning that follows the cursor.
    virtual void ShiftEye(double x, double y, double z) = 0;
};

// A perspective view's camera as the plan views show it.
struct CameraMarker {
    Vector3 eye;
    double yaw = 0, pitch = 0;
};

// The cameras of the level's perspective views, which a plan view draws and lets the user drag.
class LevelCameras {
public:
    virtual ~LevelCameras() = default;
    virtual std::vector<CameraMarker> Cameras() const = 0;
    // Moves camera index of Cameras() by delta world units.
    virtual void MoveCamera(int index, const Vector3& delta) = 0;
};

// The window of one view: its immediate redraw, its frame title and the selection box frame.
class ViewWindow {
public:
    virtual ~ViewWindow() = default;
    virtual void RedrawNow() = 0;
    virtual void SetFrameTitle(const std::string& title) = 0;
    // Erases the frame of previous (when given) and draws the frame of current, edge pixels thick.
    virtual void DrawDragFrame(const Rect& current, const Rect* previous, int edge) = 0;
};

// The buttons a mouse message reports as held.
struct MouseButtons {
    bool left = false;
    bool right = false;
};

enum class ViewKey { Space, Delete, PadPlus, PadMinus, Other };

// Zoom limits of the plan views (pixels per world unit).
inline constexpr double kMinZoom = 0.001;
inline constexpr double kMaxZoom = 64.0;

struct ViewCommandState {
    bool enabled = true;
    bool checkable = false;
    bool checked = false;
};

// The mouse, key and command logic of one editing view over its own state (type, zoom, axis
// bits, drag anchor). A drag started with the left button in a plan view follows the cursor:
// the cursor stays visible and what is dragged moves as far as it does in world units, from
// the view's zoom. Every other drag is relative: the cursor is hidden and put back at the
// anchor after every step, so each step is measured from the same point and the drag can go
// on without limit.
class CEditingView {
public:
    CEditingView(ViewState& state, EditingTarget& target, CameraControl& camera, ViewWindow& window,
                 InputState& input);

    ViewState& state;

    // The level's cameras, drawn in and dragged from the plan views (none until given).
    void SetCameras(LevelCameras* cameras) { cameras_ = cameras; }
    // Whether the drag in progress follows the cursor, and which camera it drags (-1 none).
    bool FollowsCursor() const { return follow_; }
    int DraggedCamera() const { return draggedCamera_; }

    void OnLeftButtonDown(MouseButtons held, const Point& client);
    void OnRightButtonDown(MouseButtons held, const Point& client);
    void OnLeftButtonUp(MouseButtons held, const Point& client);
    void OnRightButtonUp(MouseButtons held, const Point& client);
    void OnMiddleButtonUp(MouseButtons held);
    void OnMouseMove(MouseButtons held, const Point& client);
    void OnKeyDown(ViewKey key);
    // The mouse wheel, in notches (positive away from the user): the plan views zoom about the
    // cursor, the perspective camera moves forward or back.
    void OnWheel(double notches, const Point& client);

    // Activation: the view's axis bits become the program-wide mask, and the title is refreshed.
    void OnActivate();
    void UpdateTitle();

    // The commands a view handles (tools, axes, view types, Show/Reset Brush, Rotate 90);
    // false for any other id.
    bool OnCommand(int id);
    std::optional<ViewCommandState> UpdateCommand(int id) const;

private:
    void EndButtonDrag(bool left, const Point& client);
    void ToggleCamera();
    void StepCamera(MouseButtons held, double dx, double dy);
    void StepTool(int mode, MouseButtons held, double dx, double dy);
    void StepEntity(double a, double b, double c);
    void StartDrag(const Point& client, bool hide);
    // Tells the level this view was used last, and where it looks.
    void NoteUse();
    // The camera marker within reach of a click in this plan view; -1 when none.
    int CameraAt(const Point& client) const;
    // The camera's speed for the line of sight through a pixel: the setting, times a factor
    // that grows with the distance to the solid there.
    double FlySpeed(const Point& client);
    // The world deltas of a plan view for a mouse motion of (dx, dy) pixels, with the signs
    // of the drag steps (the world axis shown right gets dx / zoom, the one up -dy / zoom).
    Vector3 PlanDelta(double dx, double dy) const;

    // Shows the cursor at the anchor again when this drag hid it, so hiding and showing stay
    // paired whichever button ends the drag and in whatever tool.
    void RestoreCursor();

    EditingTarget& target_;
    CameraControl& camera_;
    ViewWindow& window_;
    InputState& input_;
    LevelCameras* cameras_ = nullptr;
    bool cursorHidden_ = false;
    bool follow_ = false;
    Point ref_;             // the cursor position the next step is measured from
    Point pressPoint_;      // where (in client pixels) the drag began
    int draggedCamera_ = -1;
    Vector3 entityCarry_;   // the part of an entity's following motion not yet handed on
};

} // namespace keldo
