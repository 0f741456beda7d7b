#pragma once

#include "platform/Geometry2D.h"
#include "platform/InputState.h"
#include "views/ViewState.h"

#include <optional>
#include <string>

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
};

// The camera of one view (its render context).
class CameraControl {
public:
    virtual ~CameraControl() = default;
    virtual void TurnCamera(double a, double b, double c) = 0;
    virtual void MoveCamera(double a, double b, double c) = 0;
    virtual void PanCamera(double a, double b, double c) = 0;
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

struct ViewCommandState {
    bool enabled = true;
    bool checkable = false;
    bool checked = false;
};

// The mouse, key and command logic of one editing view over its own state (type, zoom, axis
// bits, drag anchor). Drags are relative: the cursor is hidden and put back at the anchor
// after every step, so each step is measured from the same point.
class CEditingView {
public:
    CEditingView(ViewState& state, EditingTarget& target, CameraControl& camera, ViewWindow& window,
                 InputState& input);

    ViewState& state;

    void OnLeftButtonDown(MouseButtons held, const Point& client);
    void OnRightButtonDown(MouseButtons held, const Point& client);
    void OnLeftButtonUp(MouseButtons held, const Point& client);
    void OnRightButtonUp(MouseButtons held, const Point& client);
    void OnMiddleButtonUp(MouseButtons held);
    void OnMouseMove(MouseButtons held, const Point& client);
    void OnKeyDown(ViewKey key);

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
    void StartDrag(const Point& client, bool hide);

    // Shows the cursor at the anchor again when this drag hid it, so hiding and showing stay
    // paired whichever button ends the drag and in whatever tool.
    void RestoreCursor();

    EditingTarget& target_;
    CameraControl& camera_;
    ViewWindow& window_;
    InputState& input_;
    bool cursorHidden_ = false;
};

} // namespace keldo
