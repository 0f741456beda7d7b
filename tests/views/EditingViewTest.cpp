// SPDX-License-Identifier: GPL-2.0-or-later
#include "views/EditingView.h"

#include "document/CommandIds.h"
#include "settings/GlobalSettings.h"
#include "support/Fakes.h"
#include "views/RenderCamera.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace keldo {
namespace {

using test::FakeInputState;

std::string Call(const char* name, double a, double b, double c) {
    std::ostringstream s;
    // + 0.0 writes a negated zero as 0.
    s << name << "(" << a + 0.0 << "," << b + 0.0 << "," << c + 0.0 << ")";
    return s.str();
}

// Records every operation a view hands on, as text.
class RecordingTarget : public EditingTarget, public CameraControl, public ViewWindow {
public:
    // The mode fields stand in for the document's state: the view reads and sets them through the
    // accessors below, and a test may preset them. Changes to them are not written to the call
    // list, so tests check the fields directly.
    int mode = cmd::kModeCamera;
    int modeBeforeCamera = cmd::kModeMoveRotate;
    bool showBrush = true;
    bool anySelected = false;
    // Operations of the target and of the camera go into this one list in the order they arrive.
    // Comparing the whole list therefore also checks their order and that no other recorded
    // operation came along. Redraws, titles, messages, frames and boxes are kept apart and do not
    // disturb it.
    std::vector<std::string> calls;
    std::vector<std::string> titles;
    // Each entry holds the frame drawn and the one it replaces. The second is empty when the view
    // passed a null pointer, which the box test expects for the first frame of a drag only.
    std::vector<std::pair<Rect, std::optional<Rect>>> frames;
    std::vector<Rect> boxes;
    std::vector<bool> boxSelects;
    int redrawsNow = 0, redrawsAll = 0, redrawsOthers = 0;
    double distance = -1; // what DistanceUnder answers

    int Mode() const override { return mode; }
    void SetMode(int m) override { mode = m; }
    int ModeBeforeCamera() const override { return modeBeforeCamera; }
    void SetModeBeforeCamera(int m) override { modeBeforeCamera = m; }
    bool ShowBrush() const override { return showBrush; }
    void SetShowBrush(bool s) override { showBrush = s; }
    bool AnySelected() const override { return anySelected; }
    void MoveStep(double a, double b, double c) override { calls.push_back(Call("MoveStep", a, b, c)); }
    void RotateStep(double a, double b, double c) override { calls.push_back(Call("RotateStep", a, b, c)); }
    void ScaleStep(double a, double b, double c) override { calls.push_back(Call("ScaleStep", a, b, c)); }
    void ShearStep(double a, double b, double c) override { calls.push_back(Call("ShearStep", a, b, c)); }
    void ScaleStepBySize(double a, double b, double c) override { calls.push_back(Call("ScaleStepBySize", a, b, c)); }
    void ShearStepByDistance(double a, double b, double c) override {
        calls.push_back(Call("ShearStepByDistance", a, b, c));
    }
    void EndMove() override { calls.push_back("EndMove"); }
    void EndRotate() override { calls.push_back("EndRotate"); }
    void EndScale() override { calls.push_back("EndScale"); }
    void EndShear() override { calls.push_back("EndShear"); }
    void MoveCurrentEntity(double a, double b, double c) override {
        calls.push_back(Call("MoveCurrentEntity", a, b, c));
    }
    void EndEntityMove() override { calls.push_back("EndEntityMove"); }
    // Picks have just two coordinates; the third is filled with 0 so that the same formatter
    // serves. A pick at (7, 8) reads "PickEntity(7,8,0)".
    void PickEntity(const Point& p) override { calls.push_back(Call("PickEntity", p.x, p.y, 0)); }
    // The rectangle and the select flag go to two lists that grow together, so the same index in
    // both belongs to one call.
    void BoxSelect(const Rect& r, bool select) override {
        boxes.push_back(r);
        boxSelects.push_back(select);
    }
    void PickBrush(const Point& p) override { calls.push_back(Call("PickBrush", p.x, p.y, 0)); }
    void ResetCurrent() override { calls.push_back("ResetCurrent"); }
    void DeleteSelected() override { calls.push_back("DeleteSelected"); }
    void ChangeGridSize(bool up) override { calls.push_back(up ? "GridUp" : "GridDown"); }
    void RedrawAllViews() override { ++redrawsAll; }
    void RedrawOtherViews() override { ++redrawsOthers; }
    double DistanceUnder(const Point&) override { return distance; }
    std::vector<std::string> messages;
    void ShowStatusMessage(const std::string& text) override { messages.push_back(text); }
    int viewUses = 0;
    Vector3 usedEye, usedForward;
    void NoteViewUsed(int, const Vector3& eye, const Vector3& forward) override {
        ++viewUses;
        usedEye = eye;
        usedForward = forward;
    }

    void TurnCamera(double a, double b, double c) override { calls.push_back(Call("TurnCamera", a, b, c)); }
    void MoveCamera(double a, double b, double c) override { calls.push_back(Call("MoveCamera", a, b, c)); }
    void PanCamera(double a, double b, double c) override { calls.push_back(Call("PanCamera", a, b, c)); }
    void ShiftEye(double a, double b, double c) override { calls.push_back(Call("ShiftEye", a, b, c)); }

    void RedrawNow() override { ++redrawsNow; }
    void SetFrameTitle(const std::string& t) override { titles.push_back(t); }
    // The edge width is checked here, so every test that draws a frame checks it. The previous
    // rectangle is copied because only a pointer to it is handed over.
    void DrawDragFrame(const Rect& current, const Rect* previous, int edge) override {
        EXPECT_EQ(edge, 2);
        frames.emplace_back(current, previous ? std::optional<Rect>(*previous) : std::nullopt);
    }
};

// One recording object plays the document, the camera and the window, so a test sees everything
// the view hands on in one place. Members are built in the order they are declared: the view comes
// last because its constructor takes the others. Tests set the zoom through viewState or through
// view.state and expect the same effect.
struct ViewFixture {
    RecordingTarget target;
    FakeInputState input;
    ViewState viewState;
    CEditingView view{viewState, target, target, target, input};

    ViewFixture(int mode, int viewType) {
        target.mode = mode;
        view.state.viewType = viewType;
        // This is the cursor's place on the screen, which becomes the anchor of a drag. It is
        // unrelated to the points passed with the button and move messages, so a test can tell
        // which of the two the view used.
        input.cursor = {500, 400};
    }

    // Presses the buttons (the left first unless rightFirst), moves the mouse by (mx, my)
    // screen pixels, and answers what the step handed on.
    std::vector<std::string> Drag(bool left, bool right, int mx, int my, bool rightFirst = false) {
        // The flags passed with a press tell which other button is already down: the first press
        // reports none, the second reports the first. The order matters in the plan views, where
        // the button that starts the drag decides between raw pixel deltas and following the
        // cursor.
        if (right && rightFirst)
            view.OnRightButtonDown({false, false}, {50, 60});
        if (left)
            view.OnLeftButtonDown({false, right && rightFirst}, {50, 60});
        if (right && !rightFirst)
            view.OnRightButtonDown({left, false}, {50, 60});
        return Move(left, right, mx, my);
    }
    std::vector<std::string> Move(bool left, bool right, int mx, int my) {
        // Whatever the presses recorded is dropped, so the answer covers this one step. That is
        // why a right drag in the entity tool can expect an empty list although its press picks an
        // entity.
        target.calls.clear();
        input.cursor = {input.cursor.x + mx, input.cursor.y + my};
        // The message point starts from (50, 60) at every step, while the cursor adds up. After a
        // step of (10, 0), a step of (0, 4) sends (50, 64), which lies left of the last message
        // point. It yields a purely vertical delta only if the view measures from the cursor.
        view.OnMouseMove({left, right}, {50 + mx, 60 + my});
        return target.calls;
    }
};

constexpr int kPersp[] = {cmd::kView3dWireframe, cmd::kViewSolid, cmd::kViewTexture};

// The mouse moves 3 pixels right and 5 up: dx = -3, dy = 5.
struct DeltaCase {
    // The expected texts hold for one step of Drag with the mouse moved by (3, -5).
    int mode;
    int viewType;
    bool left, right;
    std::vector<std::string> expected;
};

// Drags that hide the cursor and hand on pixel deltas: every drag of the perspective views,
// and in the plan views those the right button starts (both buttons: the right pressed first).
std::vector<DeltaCase> DeltaCases() {
    using namespace cmd;
    // Deltas are anchor minus cursor, in pixels; the zoom plays no part. Turning counts six per
    // pixel: -3 gives -18. The top view works on x and z, the side view on y and z with z running
    // across, the front view on x and y. Scaling with both buttons uses the horizontal movement
    // for both axes, hence -3 twice.
    std::vector<DeltaCase> cases = {
        // Camera in the plan views: both pan, right zooms (checked separately).
        {kModeCamera, kViewTop, true, true, {"PanCamera(3,0,5)"}},
        {kModeCamera, kViewSide, true, true, {"PanCamera(0,5,3)"}},
        {kModeCamera, kViewFront, true, true, {"PanCamera(3,5,0)"}},
        {kModeCamera, kViewTop, false, true, {}},
        // Move/Rotate in the plan views.
        {kModeMoveRotate, kViewTop, true, true, {"MoveStep(-3,0,-5)"}},
        {kModeMoveRotate, kViewTop, false, true, {"RotateStep(-18,0,0)"}},
        {kModeMoveRotate, kViewSide, true, true, {"MoveStep(0,-5,-3)"}},
        {kModeMoveRotate, kViewSide, false, true, {"RotateStep(0,-18,0)"}},
        {kModeMoveRotate, kViewFront, true, true, {"MoveStep(-3,-5,0)"}},
        {kModeMoveRotate, kViewFront, false, true, {"RotateStep(0,0,-18)"}},
        // Scale.
        {kModeScale, kViewTop, true, true, {"ScaleStep(-3,0,-3)"}},
        {kModeScale, kViewTop, false, true, {}},
        {kModeScale, kViewSide, true, true, {"ScaleStep(0,-3,-3)"}},
        {kModeScale, kViewFront, true, true, {"ScaleStep(-3,-3,0)"}},
        // Shear.
        {kModeShear, kViewTop, false, true, {}},
        // Entity.
        {kModeEntity, kViewTop, true, true, {"MoveCurrentEntity(-3,0,-5)"}},
        {kModeEntity, kViewFront, false, true, {}},
    };
    // The perspective views expect the same for all three types, so the rows are written once and
    // repeated. Both buttons move in the screen plane, the left one along the ground (x and z),
    // and the right one turns in the camera and move tools.
    for (int v : kPersp) {
        cases.push_back({kModeCamera, v, true, true, {"MoveCamera(-3,5,0)"}});
        // The left button does two things in one step: sideways movement turns the camera, upward
        // movement advances it. The advance of 5 assumes a speed setting of 1 and nothing ahead,
        // which is what the target's distance of -1 means.
        cases.push_back({kModeCamera, v, true, false, {"TurnCamera(-18,0,0)", "MoveCamera(0,0,5)"}});
        cases.push_back({kModeCamera, v, false, true, {"TurnCamera(-18,30,0)"}});
        cases.push_back({kModeMoveRotate, v, true, true, {"MoveStep(-3,-5,0)"}});
        cases.push_back({kModeMoveRotate, v, true, false, {"MoveStep(-3,0,-5)"}});
        cases.push_back({kModeMoveRotate, v, false, true, {"RotateStep(-18,30,0)"}});
        cases.push_back({kModeScale, v, true, true, {"ScaleStep(-3,-3,-3)"}});
        cases.push_back({kModeScale, v, true, false, {"ScaleStep(-3,0,-5)"}});
        cases.push_back({kModeScale, v, false, true, {"ScaleStep(-3,-5,0)"}});
        cases.push_back({kModeShear, v, true, true, {}});
        cases.push_back({kModeShear, v, true, false, {"ShearStep(-3,0,-5)"}});
        cases.push_back({kModeShear, v, false, true, {"ShearStep(-3,-5,0)"}});
        cases.push_back({kModeEntity, v, true, true, {"MoveCurrentEntity(-3,-5,0)"}});
        cases.push_back({kModeEntity, v, true, false, {"MoveCurrentEntity(-3,0,-5)"}});
        // The right button only picks in the entity tool. The pick happens on the press, so the
        // movement hands on nothing.
        cases.push_back({kModeEntity, v, false, true, {}});
    }
    for (int v : {cmd::kViewTop, cmd::kViewSide, cmd::kViewFront})
        cases.push_back({kModeShear, v, true, true, {}});
    return cases;
}

TEST(EditingView, EveryToolButtonsAndViewTypeHandsOnTheTableDeltas) {
    for (const DeltaCase& c : DeltaCases()) {
        ViewFixture f(c.mode, c.viewType);
        // In a plan view the right button has to go down first, since a left press would start a
        // drag that follows the cursor and hides nothing. In a perspective view either order gives
        // a hidden drag, and the left goes first.
        const bool plan = !IsPerspectiveView(c.viewType);
        EXPECT_EQ(f.Drag(c.left, c.right, 3, -5, plan), c.expected)
            << "mode " << c.mode << " view " << c.viewType << " L" << c.left << " R" << c.right;
        // Every step puts the cursor back at the anchor, which the press took from the cursor.
        EXPECT_EQ(f.input.hideCount, 1);
        // The check stops the test here when the list is empty, because back() on an empty vector
        // is undefined.
        ASSERT_FALSE(f.input.cursorMoves.empty());
        EXPECT_EQ(f.input.cursorMoves.back(), (Point{500, 400}));
        // One redraw is expected even for rows that hand on nothing, such as shearing with both
        // buttons. A step without any movement redraws nothing, as a later test shows.
        EXPECT_EQ(f.target.redrawsNow, 1);
        // The level's other views follow the drag as it goes.
        EXPECT_EQ(f.target.redrawsOthers, 1);
    }
}

// Drags the left button starts in a plan view follow the cursor: the mouse moves 3 pixels right
// and 5 up, which is 3 / zoom and 5 / zoom world units; the cursor stays where it goes.
struct FollowCase {
    // The expected numbers hold at zoom 0.5, which the test sets: 3 / 0.5 = 6 units across and 5 /
    // 0.5 = 10 units up.
    int mode;
    int viewType;
    bool right; // pressed after the left
    std::vector<std::string> expected;
};

std::vector<FollowCase> FollowCases() {
    using namespace cmd;
    // Holding the right button as well makes scaling even, with the horizontal 6 on both axes, and
    // turns shearing off; it changes nothing for moving and panning. Shearing does not fill its
    // slots by screen axis: the top view puts the vertical way first and the horizontal way third,
    // while the side and front views use the horizontal way alone.
    return {
        // Panning keeps the world point under the cursor: the eye moves against the mouse.
        {kModeCamera, kViewTop, false, {"ShiftEye(-6,0,-10)"}},
        {kModeCamera, kViewSide, false, {"ShiftEye(0,-10,-6)"}},
        {kModeCamera, kViewFront, true, {"ShiftEye(-6,-10,0)"}},
        {kModeMoveRotate, kViewTop, false, {"MoveStep(-6,0,-10)"}},
        {kModeMoveRotate, kViewTop, true, {"MoveStep(-6,0,-10)"}},
        {kModeMoveRotate, kViewSide, false, {"MoveStep(0,-10,-6)"}},
        {kModeMoveRotate, kViewFront, false, {"MoveStep(-6,-10,0)"}},
        {kModeScale, kViewTop, false, {"ScaleStepBySize(-6,0,-10)"}},
        {kModeScale, kViewTop, true, {"ScaleStepBySize(-6,0,-6)"}},
        {kModeScale, kViewSide, false, {"ScaleStepBySize(0,-10,-6)"}},
        {kModeScale, kViewSide, true, {"ScaleStepBySize(0,-6,-6)"}},
        {kModeScale, kViewFront, false, {"ScaleStepBySize(-6,-10,0)"}},
        {kModeScale, kViewFront, true, {"ScaleStepBySize(-6,-6,0)"}},
        {kModeShear, kViewTop, false, {"ShearStepByDistance(-10,0,-6)"}},
        {kModeShear, kViewSide, false, {"ShearStepByDistance(0,0,-6)"}},
        {kModeShear, kViewFront, false, {"ShearStepByDistance(-6,0,0)"}},
        {kModeShear, kViewFront, true, {}},
        {kModeEntity, kViewTop, false, {"MoveCurrentEntity(-6,0,-10)"}},
        {kModeEntity, kViewSide, true, {"MoveCurrentEntity(0,-10,-6)"}},
        {kModeEntity, kViewFront, false, {"MoveCurrentEntity(-6,-10,0)"}},
    };
}

TEST(EditingView, PlanViewLeftDragsFollowTheCursorInWorldUnits) {
    for (const FollowCase& c : FollowCases()) {
        ViewFixture f(c.mode, c.viewType);
        f.view.state.zoom = 0.5;
        EXPECT_EQ(f.Drag(true, c.right, 3, -5), c.expected)
            << "mode " << c.mode << " view " << c.viewType << " R" << c.right;
        // Asked while the buttons are still down, after the right one may have joined. A drag the
        // left button began keeps following the cursor.
        EXPECT_TRUE(f.view.FollowsCursor());
        // The cursor is neither hidden nor put back, and the next step is measured from where it went.
        EXPECT_EQ(f.input.hideCount, 0);
        EXPECT_TRUE(f.input.cursorMoves.empty());
        EXPECT_EQ(f.input.cursor, (Point{503, 395}));
        EXPECT_EQ(f.target.redrawsOthers, 1);
        // Both releases are sent even when the right button was never pressed, so the checks below
        // also cover a release without a press: it must neither show nor move a cursor that was
        // not hidden.
        f.view.OnLeftButtonUp({false, c.right}, {});
        f.view.OnRightButtonUp({}, {});
        EXPECT_EQ(f.input.showCount, 0);
        EXPECT_EQ(f.input.cursor, (Point{503, 395})) << "the cursor stays where the drag ended";
    }
}

TEST(EditingView, FollowingDeltasScaleWithTheZoomAndAddUpToTheCursorPath) {
    // Ten pixels are 100, 20 and 5 units at these zooms, and the four pixels down that follow are
    // 40, 8 and 2. The expected text is built by the same function as the recorded one, so both
    // are rounded alike.
    for (double zoom : {0.1, 0.5, 2.0}) {
        ViewFixture f(cmd::kModeMoveRotate, cmd::kViewTop);
        f.view.state.zoom = zoom;
        // Ten pixels right moves the brush as far as the cursor went in world units.
        EXPECT_EQ(f.Drag(true, false, 10, 0), std::vector<std::string>{Call("MoveStep", -10 / zoom, 0, 0)});
        EXPECT_EQ(f.Move(true, false, 0, 4), std::vector<std::string>{Call("MoveStep", 0, 0, 4 / zoom)});
    }
    // An entity moves in whole units: the fractions are carried, so what is handed on never
    // falls more than half a unit behind the cursor.
    ViewFixture e(cmd::kModeEntity, cmd::kViewFront);
    e.view.state.zoom = 4; // a quarter unit per pixel
    e.view.OnLeftButtonDown({}, {});
    int handed = 0;
    // Each step is worth 0.25 units, so most steps hand on nothing. The bound asks for rounding to
    // the nearest unit: after three steps the cursor has gone 0.75, and a view that cut fractions
    // off would still stand at 0 and be 0.75 behind. One that dropped the remainder at each step
    // would never move the entity.
    for (int step = 1; step <= 12; ++step) {
        for (const std::string& call : e.Move(true, false, -1, 0)) {
            EXPECT_EQ(call, "MoveCurrentEntity(1,0,0)");
            ++handed;
        }
        EXPECT_LE(std::abs(handed - step * 0.25), 0.5) << step;
    }
    // Twelve steps of a quarter unit make exactly three, so no fraction is lost or counted twice
    // over the whole drag.
    EXPECT_EQ(handed, 3);
}

TEST(EditingView, MoveWithoutCursorChangeCallsNothingButResetsCursor) {
    ViewFixture f(cmd::kModeMoveRotate, cmd::kViewSolid);
    EXPECT_TRUE(f.Drag(true, false, 0, 0).empty());
    // Exactly one cursor move is expected, the one made by the step; the press itself only reads
    // the cursor.
    EXPECT_EQ(f.input.cursorMoves, std::vector<Point>{(Point{500, 400})});
    EXPECT_EQ(f.target.redrawsNow, 0);
}

TEST(EditingView, MoveWithoutCaptureDoesNothing) {
    ViewFixture f(cmd::kModeMoveRotate, cmd::kViewTop);
    f.input.cursor = {510, 400};
    // The message claims the left button is down and the cursor has moved ten pixels, yet no press
    // came to this view. The flags alone must not start a drag, as when a button went down
    // elsewhere and the mouse is then moved over the view.
    f.view.OnMouseMove({true, false}, {0, 0});
    EXPECT_TRUE(f.target.calls.empty());
    EXPECT_TRUE(f.input.cursorMoves.empty());
}

TEST(EditingView, PlanCameraZoomsWithRightButtonAndStopsAtMinimum) {
    ViewFixture f(cmd::kModeCamera, cmd::kViewTop);
    // A hundred pixels up take the zoom from its starting value of 0.1 to 0.2.
    f.Drag(false, true, 0, -100);
    EXPECT_NEAR(f.view.state.zoom, 0.2, 1e-12);
    f.input.cursor = {500, 400 + 1000};
    f.view.OnMouseMove({false, true}, {});
    // The cursor was set 1000 pixels below the anchor, which the first step had restored. That
    // would take the zoom below zero, where dividing by it would no longer make sense, so it is
    // held at the lower limit.
    EXPECT_DOUBLE_EQ(f.view.state.zoom, 0.001);
}

TEST(EditingView, DragHidesOncePerPressAndShowsOnceOnFinalReleaseWithEnds) {
    ViewFixture f(cmd::kModeMoveRotate, cmd::kViewSolid);
    f.view.OnLeftButtonDown({}, {1, 1});
    EXPECT_TRUE(f.input.captured);
    // The second button joins the drag without a new anchor or hide.
    f.input.cursor = {520, 400};
    // The cursor stands at (520, 400) by now. If this press took a new anchor, the last release
    // would leave the cursor there and not at (500, 400).
    f.view.OnRightButtonDown({true, false}, {1, 1});
    EXPECT_EQ(f.input.hideCount, 1);
    f.view.OnLeftButtonUp({false, true}, {1, 1}); // right still held: the drag goes on
    EXPECT_TRUE(f.target.calls.empty());
    EXPECT_TRUE(f.input.captured);
    f.view.OnRightButtonUp({}, {1, 1});
    // The ends come only with the last button up, and in the order of the right release, the
    // entity first. A left release ends the brush operations before the entity, as the next test
    // lists.
    EXPECT_EQ(f.target.calls, (std::vector<std::string>{"EndEntityMove", "EndMove", "EndRotate"}));
    EXPECT_FALSE(f.input.captured);
    EXPECT_EQ(f.input.showCount, 1);
    EXPECT_EQ(f.input.cursor, (Point{500, 400}));
    EXPECT_EQ(f.target.redrawsAll, 1);
}

TEST(EditingView, EndOperationsFollowTheToolOnLeftRelease) {
    struct Case {
        int mode;
        std::vector<std::string> ends;
    } cases[] = {
        {cmd::kModeMoveRotate, {"EndMove", "EndRotate", "EndEntityMove"}},
        {cmd::kModeScale, {"EndScale"}},
        {cmd::kModeShear, {"EndShear"}},
        {cmd::kModeEntity, {"EndEntityMove"}},
        {cmd::kModeCamera, {}},
    };
    for (const Case& c : cases) {
        // One plan view and one perspective view are enough here: the ends depend on the tool,
        // while hiding and showing depend on the kind of view.
        for (int viewType : {cmd::kViewFront, cmd::kView3dWireframe}) {
            ViewFixture f(c.mode, viewType);
            f.view.OnLeftButtonDown({}, {});
            f.view.OnLeftButtonUp({}, {});
            // The ends are called although the mouse never moved, so a target must accept an end
            // without a step before it.
            EXPECT_EQ(f.target.calls, c.ends) << c.mode;
            // Hidden and shown once in the perspective views; never in a plan view.
            const int shown = viewType == cmd::kViewFront ? 0 : 1;
            EXPECT_EQ(f.input.hideCount, shown);
            EXPECT_EQ(f.input.showCount, shown);
        }
    }
    // The right button has no entity end of its own in the entity tool.
    ViewFixture f(cmd::kModeEntity, cmd::kViewFront);
    f.view.OnRightButtonDown({}, {7, 8});
    f.view.OnRightButtonUp({}, {});
    // The press picks at its message point, and the release adds no EndEntityMove, unlike the left
    // release above.
    EXPECT_EQ(f.target.calls, std::vector<std::string>{"PickEntity(7,8,0)"});
}

TEST(EditingView, BoxSelectionDrawsFramesAndSelectsOrDeselects) {
    for (bool leftButton : {true, false}) {
        ViewFixture f(cmd::kModeSelectBox, cmd::kViewTop);
        if (leftButton)
            f.view.OnLeftButtonDown({}, {100, 50});
        else
            f.view.OnRightButtonDown({}, {100, 50});
        // The box is built from the message points; the fake cursor stays where it was throughout
        // this test.
        f.view.OnMouseMove({leftButton, !leftButton}, {60, 80});
        f.view.OnMouseMove({leftButton, !leftButton}, {40, 90});
        // One frame comes from the press and one from each of the two moves.
        ASSERT_EQ(f.target.frames.size(), 3u);
        EXPECT_EQ(f.target.frames[0].first, (Rect{100, 50, 100, 50}));
        EXPECT_FALSE(f.target.frames[0].second.has_value());
        // The mouse went left from 100 to 60, so the edges are put in order: 60 becomes the left
        // side and the starting point the right. Each frame also passes the one before it.
        EXPECT_EQ(f.target.frames[1].first, (Rect{60, 50, 100, 80}));
        EXPECT_EQ(f.target.frames[1].second, (Rect{100, 50, 100, 50}));
        EXPECT_EQ(f.target.frames[2].first, (Rect{40, 50, 100, 90}));
        EXPECT_EQ(f.target.frames[2].second, (Rect{60, 50, 100, 80}));
        if (leftButton)
            f.view.OnLeftButtonUp({}, {40, 90});
        else
            f.view.OnRightButtonUp({}, {40, 90});
        EXPECT_EQ(f.target.boxes, std::vector<Rect>{(Rect{40, 50, 100, 90})});
        // The left button selects what lies in the box and the right button deselects it.
        EXPECT_EQ(f.target.boxSelects, std::vector<bool>{leftButton});
        // The box tool never hides or moves the cursor.
        EXPECT_EQ(f.input.hideCount + f.input.showCount, 0);
        EXPECT_TRUE(f.input.cursorMoves.empty());
        EXPECT_EQ(f.target.redrawsAll, 1);
    }
}

TEST(EditingView, SelectBrushClickPicksWithoutTouchingTheCursor) {
    ViewFixture f(cmd::kModeSelectBrush, cmd::kViewTop);
    f.view.OnLeftButtonDown({}, {33, 44});
    f.view.OnLeftButtonUp({}, {35, 46});
    // The pick happens on the release and at its point, (35, 46), not where the button went down.
    EXPECT_EQ(f.target.calls, std::vector<std::string>{"PickBrush(35,46,0)"});
    EXPECT_EQ(f.input.hideCount + f.input.showCount, 0);
    EXPECT_TRUE(f.input.cursorMoves.empty());
    // The right button hides in Select Brush mode and shows again on release.
    f.view.OnRightButtonDown({}, {1, 1});
    f.view.OnRightButtonUp({}, {1, 1});
    EXPECT_EQ(f.input.hideCount, 1);
    EXPECT_EQ(f.input.showCount, 1);
}

TEST(EditingView, SelectBrushWithBothButtonsShowsTheCursorItHid) {
    // Right press (hides), left press, right release (left still held), left release: the
    // release that picks must show the cursor again, at the anchor the right press took.
    ViewFixture f(cmd::kModeSelectBrush, cmd::kViewTop);
    f.view.OnRightButtonDown({}, {10, 10});
    f.view.OnLeftButtonDown({false, true}, {12, 12});
    // No pick and no showing may happen yet, since the left button still holds the drag.
    f.view.OnRightButtonUp({true, false}, {12, 12});
    f.view.OnLeftButtonUp({}, {12, 12});
    EXPECT_EQ(f.input.hideCount, 1);
    EXPECT_EQ(f.input.showCount, 1);
    ASSERT_FALSE(f.input.cursorMoves.empty());
    EXPECT_EQ(f.input.cursorMoves.back(), (Point{500, 400}));
    // Left press (no hide), right press (hides), left release, right release: shown once.
    ViewFixture g(cmd::kModeSelectBrush, cmd::kViewTop);
    // The left press hides nothing in this tool, so the right press that joins has to do it, and
    // the last release has to undo it.
    g.view.OnLeftButtonDown({}, {10, 10});
    g.view.OnRightButtonDown({true, false}, {10, 10});
    g.view.OnLeftButtonUp({false, true}, {10, 10});
    g.view.OnRightButtonUp({}, {10, 10});
    EXPECT_EQ(g.input.hideCount, g.input.showCount);
}

TEST(EditingView, RightClickInEntityModePicksEvenWithLeftHeld) {
    for (int viewType : {cmd::kViewTop, cmd::kViewTexture}) {
        ViewFixture f(cmd::kModeEntity, viewType);
        f.view.OnLeftButtonDown({}, {5, 5});
        f.view.OnRightButtonDown({true, false}, {9, 9});
        EXPECT_EQ(f.target.calls, std::vector<std::string>{"PickEntity(9,9,0)"});
        // In the plan view the left press began a drag that follows the cursor, and the joining
        // right press does not hide it. In the textured view the left press hid it, and the right
        // one does not hide it again.
        EXPECT_EQ(f.input.hideCount, viewType == cmd::kViewTop ? 0 : 1);
    }
}

TEST(EditingView, MiddleButtonAndSpaceToggleTheCamera) {
    ViewFixture f(cmd::kModeScale, cmd::kViewTop);
    f.view.OnMiddleButtonUp({});
    EXPECT_EQ(f.target.mode, cmd::kModeCamera);
    // The tool to return to is kept in the target, not in the view, and the next toggle reads it
    // back from there.
    EXPECT_EQ(f.target.modeBeforeCamera, cmd::kModeScale);
    f.view.OnKeyDown(ViewKey::Space);
    EXPECT_EQ(f.target.mode, cmd::kModeScale);
    // Not while a button is held: the message's buttons for the middle button, the state now for Space.
    f.view.OnMiddleButtonUp({true, false});
    EXPECT_EQ(f.target.mode, cmd::kModeScale);
    f.input.right = true;
    f.view.OnKeyDown(ViewKey::Space);
    EXPECT_EQ(f.target.mode, cmd::kModeScale);
}

TEST(EditingView, KeysDeleteAndChangeGrid) {
    ViewFixture f(cmd::kModeMoveRotate, cmd::kViewTop);
    f.view.OnKeyDown(ViewKey::Delete);
    f.view.OnKeyDown(ViewKey::PadPlus);
    f.view.OnKeyDown(ViewKey::PadMinus);
    // A key without a meaning here must hand on nothing, which the exact list below checks.
    f.view.OnKeyDown(ViewKey::Other);
    EXPECT_EQ(f.target.calls, (std::vector<std::string>{"DeleteSelected", "GridUp", "GridDown"}));
}

TEST(EditingView, CommandsSetToolsAxesAndViewTypesWithTheirChecks) {
    ViewFixture f(cmd::kModeCamera, cmd::kViewSolid);
    EXPECT_EQ(f.view.state.zoom, 0.1);
    EXPECT_EQ(f.view.state.axisMask, 7);
    EXPECT_TRUE(f.view.OnCommand(cmd::kModeShear));
    EXPECT_EQ(f.target.mode, cmd::kModeShear);
    EXPECT_TRUE(f.view.UpdateCommand(cmd::kModeShear)->checked);
    EXPECT_FALSE(f.view.UpdateCommand(cmd::kModeCamera)->checked);

    EXPECT_TRUE(f.view.OnCommand(cmd::kAxisY));
    // The mask starts at 7, all three axis bits set; the Y command flips bit 2, leaving 5. A set
    // bit means the axis is free, so the locked axis shows unchecked in the menu.
    EXPECT_EQ(f.view.state.axisMask, 5);
    EXPECT_EQ(Globals().activeAxisMask, 5);
    EXPECT_EQ(f.target.messages, std::vector<std::string>{"Y axis locked: drags keep it as it is"});
    EXPECT_FALSE(f.view.UpdateCommand(cmd::kAxisY)->checked);
    EXPECT_TRUE(f.view.UpdateCommand(cmd::kAxisZ)->checked);

    EXPECT_TRUE(f.view.OnCommand(cmd::kViewFront));
    EXPECT_EQ(f.view.state.viewType, cmd::kViewFront);
    EXPECT_EQ(f.target.titles.back(), "-Front View-");
    // The count runs from the start of the test, so it also shows that choosing a tool and locking
    // an axis did not redraw the view at once.
    EXPECT_EQ(f.target.redrawsNow, 1);
    EXPECT_TRUE(f.view.UpdateCommand(cmd::kViewFront)->checked);

    EXPECT_TRUE(f.view.OnCommand(cmd::kShowBrush));
    EXPECT_FALSE(f.target.showBrush);
    EXPECT_FALSE(f.view.UpdateCommand(cmd::kCreateGroup)->enabled);
    f.target.anySelected = true;
    EXPECT_TRUE(f.view.UpdateCommand(cmd::kAddSelectedToGroup)->enabled);
    // A command the view does not handle answers false and gives no state at all, which differs
    // from one that is handled but disabled, such as kCreateGroup above.
    EXPECT_FALSE(f.view.OnCommand(cmd::kAddBrush));
    EXPECT_FALSE(f.view.UpdateCommand(cmd::kAddBrush).has_value());

    // Activation hands this view's mask to the program, and tells the level where a new entity
    // would go: in front of this perspective camera.
    Globals().activeAxisMask = 7;
    f.viewState.renderer.eye = {1, 2, 3};
    f.view.OnActivate();
    // The program's mask was set to 7 just before, so 5 can only have come from this view on
    // activation.
    EXPECT_EQ(Globals().activeAxisMask, 5);
    // The mask lives in Globals() and not in the fixture, so it has to be put back by hand.
    Globals().activeAxisMask = 0;
    EXPECT_EQ(f.target.viewUses, 1);
    EXPECT_EQ(f.target.usedEye, (Vector3{1, 2, 3}));
    EXPECT_NEAR(f.target.usedForward.z, 1, 1e-12);
}

TEST(EditingView, Rotate90TurnsAboutTheViewAxisAndCommits) {
    struct Case {
        int viewType;
        std::string step;
    } cases[] = {{cmd::kViewSide, "RotateStep(0,2048,0)"},
                 {cmd::kViewFront, "RotateStep(0,0,2048)"},
                 {cmd::kViewTop, "RotateStep(2048,0,0)"},
                 {cmd::kViewTexture, "RotateStep(2048,0,0)"}};
    for (const Case& c : cases) {
        ViewFixture f(cmd::kModeCamera, c.viewType);
        f.view.OnCommand(cmd::kRotate90);
        // The turn is committed straight away by EndRotate, and it works with the camera tool
        // active. The amount goes in the slot of the axis the plan view looks along; the textured
        // view uses the same slot as the top view.
        EXPECT_EQ(f.target.calls, (std::vector<std::string>{c.step, "EndRotate"}));
        EXPECT_EQ(f.target.redrawsAll, 1);
    }
}

TEST(EditingView, WheelZoomKeepsTheWorldPointUnderTheCursor) {
    struct Case {
        int viewType;
        double zoom, notches;
        Point cursor;
    } cases[] = {
        {cmd::kViewTop, 0.1, 1, {30, 40}},     {cmd::kViewTop, 0.5, -2, {390, 10}},
        {cmd::kViewSide, 2.0, 3, {200, 150}},  {cmd::kViewFront, 0.25, -1, {0, 299}},
        {cmd::kViewFront, 0.002, -9, {7, 7}}, // stops at the smallest zoom
        {cmd::kViewSide, 60, 4, {100, 100}},   // and at the largest
    };
    for (const Case& c : cases) {
        ViewFixture f(cmd::kModeMoveRotate, c.viewType);
        // A real camera takes the recorder's place, since the eye has to move for the point under
        // the cursor to stay put. The view built below shares the fixture's state; the fixture's
        // own view is not used.
        RenderCamera camera(f.viewState.renderer);
        CEditingView view(f.viewState, f.target, camera, f.target, f.input);
        CRenderContext& rc = f.viewState.renderer;
        rc.SetViewport(0, 400, 0, 300, nullptr);
        rc.eye = {123, -45, 678};
        rc.drawType = c.viewType;
        f.viewState.zoom = rc.drawZoom = c.zoom;
        const Vector3 before = rc.ScreenToWorld(c.cursor.x, c.cursor.y);
        view.OnWheel(c.notches, c.cursor);
        // The wheel changes the zoom in the view state, while the renderer projects with its own
        // copy. Without copying it over, the second point would be measured at the old zoom.
        rc.drawZoom = f.viewState.zoom;
        const Vector3 after = rc.ScreenToWorld(c.cursor.x, c.cursor.y);
        // Each notch is a factor of 1.25: two notches back from 0.5 give 0.5 / 1.5625 = 0.32. From
        // 0.002, nine notches back would give about 0.00027, so the limit applies. The eye must
        // then be shifted for the limited zoom, or the point checked below would slide away.
        const double expected = std::clamp(c.zoom * std::pow(1.25, c.notches), kMinZoom, kMaxZoom);
        EXPECT_NEAR(f.viewState.zoom, expected, 1e-12) << c.viewType;
        EXPECT_NEAR(after.x, before.x, 1e-9) << c.viewType;
        EXPECT_NEAR(after.y, before.y, 1e-9) << c.viewType;
        EXPECT_NEAR(after.z, before.z, 1e-9) << c.viewType;
        EXPECT_EQ(f.target.redrawsNow, 1);
    }
}

TEST(EditingView, FlyingSpeedFollowsTheSettingAndTheDistanceToWhatIsAhead) {
    struct Case {
        // The speed is the setting times distance / 384, with that ratio kept between 1/8 and 16,
        // or 1 when the distance is negative. A notch counts 16 units and a pixel 1. At 768 the
        // ratio is 2, giving 32 and 10; at 12 it would be 1/32 and is raised to 1/8, giving 2 and
        // 0.625.
        double distance, setting;
        std::string wheel; // one notch toward the screen
        std::string advance; // the left drag 5 pixels up
    } cases[] = {
        {-1, 1, "MoveCamera(0,0,16)", "MoveCamera(0,0,5)"}, // nothing ahead: the plain speed
        {768, 1, "MoveCamera(0,0,32)", "MoveCamera(0,0,10)"},
        {12, 1, "MoveCamera(0,0,2)", "MoveCamera(0,0,0.625)"},       // slows down to an eighth near a wall
        {1e6, 1, "MoveCamera(0,0,256)", "MoveCamera(0,0,80)"},       // and speeds up to 16 times
        {384, 3, "MoveCamera(0,0,48)", "MoveCamera(0,0,15)"},
    };
    for (const Case& c : cases) {
        Globals().cameraSpeed = c.setting;
        ViewFixture f(cmd::kModeCamera, cmd::kViewTexture);
        f.target.distance = c.distance;
        f.view.OnWheel(1, {10, 10});
        EXPECT_EQ(f.target.calls, std::vector<std::string>{c.wheel});
        EXPECT_EQ(f.target.redrawsOthers, 1) << "the plans show where the camera went";
        // The drag goes straight up, yet the turn is still handed on, with zeros, before the
        // advance.
        EXPECT_EQ(f.Drag(true, false, 0, -5), (std::vector<std::string>{"TurnCamera(0,0,0)", c.advance}));
    }
    // The setting outlives the fixture, and other tests expect the plain speed. A failed EXPECT
    // does not leave the loop, so this line is still reached.
    Globals().cameraSpeed = 1;
}

// Two cameras of other views, recorded as they are dragged.
struct TwoCameras final : LevelCameras {
    std::vector<CameraMarker> markers{{{0, 0, 0}, 0, 0}, {{400, 0, 200}, 1024, 0}};
    std::vector<std::pair<int, Vector3>> moves;
    std::vector<CameraMarker> Cameras() const override { return markers; }
    // The move is recorded but the marker stays where it is, so later presses in the test find it
    // at the same pixel.
    void MoveCamera(int i, const Vector3& d) override { moves.emplace_back(i, d); }
};

TEST(EditingView, CameraMarkersAreDraggedInThePlansWithTheCameraTool) {
    ViewFixture f(cmd::kModeCamera, cmd::kViewTop);
    TwoCameras cameras;
    f.view.SetCameras(&cameras);
    CRenderContext& rc = f.viewState.renderer;
    rc.SetViewport(0, 400, 0, 300, nullptr);
    rc.eye = {0, 0, 0};
    rc.drawType = cmd::kViewTop;
    // The view converts the cursor's way with its own zoom, while the renderer projects with its
    // copy; both are set so that they agree.
    f.viewState.zoom = rc.drawZoom = 0.5;
    // The second camera shows at (200 + 200, 150 - 100); a press 5 pixels off takes it.
    f.view.OnLeftButtonDown({}, {395, 53});
    EXPECT_EQ(f.view.DraggedCamera(), 1);
    EXPECT_TRUE(f.Move(true, false, 3, -5).empty()) << "the view's own camera stays";
    ASSERT_EQ(cameras.moves.size(), 1u);
    EXPECT_EQ(cameras.moves[0].first, 1);
    // At zoom 0.5, 3 pixels right and 5 up are 6 and 10 units. They are positive here, the way the
    // camera goes, whereas MoveStep and ShiftEye get the opposite sign.
    EXPECT_EQ(cameras.moves[0].second, (Vector3{6, 0, 10})); // the cursor's way in world units
    EXPECT_EQ(f.target.redrawsOthers, 1) << "the camera's own view shows its new place";
    f.view.OnLeftButtonUp({}, {});
    EXPECT_EQ(f.view.DraggedCamera(), -1);
    // Away from every marker the press pans; so does any press in another tool.
    f.view.OnLeftButtonDown({}, {300, 53});
    EXPECT_EQ(f.view.DraggedCamera(), -1);
    EXPECT_EQ(f.Move(true, false, 1, 0), std::vector<std::string>{"ShiftEye(-2,0,0)"});
    f.view.OnLeftButtonUp({}, {});
    f.target.mode = cmd::kModeMoveRotate;
    f.view.OnLeftButtonDown({}, {395, 53});
    // The press is on the very pixel that took the marker before, so only the change of tool can
    // explain that none is taken now.
    EXPECT_EQ(f.view.DraggedCamera(), -1);
}

} // namespace
} // namespace keldo
