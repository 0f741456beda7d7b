#include "views/EditingView.h"

#include "document/CommandIds.h"
#include "support/Fakes.h"
#include "settings/GlobalSettings.h"

#include <gtest/gtest.h>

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
    int mode = cmd::kModeCamera;
    int modeBeforeCamera = cmd::kModeMoveRotate;
    bool showBrush = true;
    bool anySelected = false;
    std::vector<std::string> calls;
    std::vector<std::string> titles;
    std::vector<std::pair<Rect, std::optional<Rect>>> frames;
    std::vector<Rect> boxes;
    std::vector<bool> boxSelects;
    int redrawsNow = 0, redrawsAll = 0;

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
    void EndMove() override { calls.push_back("EndMove"); }
    void EndRotate() override { calls.push_back("EndRotate"); }
    void EndScale() override { calls.push_back("EndScale"); }
    void EndShear() override { calls.push_back("EndShear"); }
    void MoveCurrentEntity(double a, double b, double c) override {
        calls.push_back(Call("MoveCurrentEntity", a, b, c));
    }
    void EndEntityMove() override { calls.push_back("EndEntityMove"); }
    void PickEntity(const Point& p) override { calls.push_back(Call("PickEntity", p.x, p.y, 0)); }
    void BoxSelect(const Rect& r, bool select) override {
        boxes.push_back(r);
        boxSelects.push_back(select);
    }
    void PickBrush(const Point& p) override { calls.push_back(Call("PickBrush", p.x, p.y, 0)); }
    void ResetCurrent() override { calls.push_back("ResetCurrent"); }
    void DeleteSelected() override { calls.push_back("DeleteSelected"); }
    void ChangeGridSize(bool up) override { calls.push_back(up ? "GridUp" : "GridDown"); }
    void RedrawAllViews() override { ++redrawsAll; }

    void TurnCamera(double a, double b, double c) override { calls.push_back(Call("TurnCamera", a, b, c)); }
    void MoveCamera(double a, double b, double c) override { calls.push_back(Call("MoveCamera", a, b, c)); }
    void PanCamera(double a, double b, double c) override { calls.push_back(Call("PanCamera", a, b, c)); }

    void RedrawNow() override { ++redrawsNow; }
    void SetFrameTitle(const std::string& t) override { titles.push_back(t); }
    void DrawDragFrame(const Rect& current, const Rect* previous, int edge) override {
        EXPECT_EQ(edge, 2);
        frames.emplace_back(current, previous ? std::optional<Rect>(*previous) : std::nullopt);
    }
};

struct ViewFixture {
    RecordingTarget target;
    FakeInputState input;
    ViewState viewState;
    CEditingView view{viewState, target, target, target, input};

    ViewFixture(int mode, int viewType) {
        target.mode = mode;
        view.state.viewType = viewType;
        input.cursor = {500, 400};
    }

    // Presses the buttons (left first), moves the mouse by (mx, my) screen pixels, and answers
    // what the step handed on.
    std::vector<std::string> Drag(bool left, bool right, int mx, int my) {
        if (left)
            view.OnLeftButtonDown({false, false}, {50, 60});
        if (right)
            view.OnRightButtonDown({left, false}, {50, 60});
        target.calls.clear();
        input.cursor = {input.cursor.x + mx, input.cursor.y + my};
        view.OnMouseMove({left, right}, {50 + mx, 60 + my});
        return target.calls;
    }
};

constexpr int kPersp[] = {cmd::kView3dWireframe, cmd::kViewSolid, cmd::kViewTexture};

// The mouse moves 3 pixels right and 5 up: dx = -3, dy = 5.
struct DeltaCase {
    int mode;
    int viewType;
    bool left, right;
    std::vector<std::string> expected;
};

std::vector<DeltaCase> DeltaCases() {
    using namespace cmd;
    std::vector<DeltaCase> cases = {
        // Camera in the plan views: both and left pan, right zooms (checked separately).
        {kModeCamera, kViewTop, true, true, {"PanCamera(3,0,5)"}},
        {kModeCamera, kViewTop, true, false, {"PanCamera(3,0,5)"}},
        {kModeCamera, kViewSide, true, false, {"PanCamera(0,5,3)"}},
        {kModeCamera, kViewFront, true, true, {"PanCamera(3,5,0)"}},
        {kModeCamera, kViewTop, false, true, {}},
        // Move/Rotate in the plan views.
        {kModeMoveRotate, kViewTop, true, true, {"MoveStep(-3,0,-5)"}},
        {kModeMoveRotate, kViewTop, true, false, {"MoveStep(-3,0,-5)"}},
        {kModeMoveRotate, kViewTop, false, true, {"RotateStep(-18,0,0)"}},
        {kModeMoveRotate, kViewSide, true, false, {"MoveStep(0,-5,-3)"}},
        {kModeMoveRotate, kViewSide, false, true, {"RotateStep(0,-18,0)"}},
        {kModeMoveRotate, kViewFront, true, true, {"MoveStep(-3,-5,0)"}},
        {kModeMoveRotate, kViewFront, false, true, {"RotateStep(0,0,-18)"}},
        // Scale.
        {kModeScale, kViewTop, true, true, {"ScaleStep(-3,0,-3)"}},
        {kModeScale, kViewTop, true, false, {"ScaleStep(-3,0,-5)"}},
        {kModeScale, kViewTop, false, true, {}},
        {kModeScale, kViewSide, true, true, {"ScaleStep(0,-3,-3)"}},
        {kModeScale, kViewSide, true, false, {"ScaleStep(0,-5,-3)"}},
        {kModeScale, kViewFront, true, true, {"ScaleStep(-3,-3,0)"}},
        {kModeScale, kViewFront, true, false, {"ScaleStep(-3,-5,0)"}},
        // Shear.
        {kModeShear, kViewTop, true, false, {"ShearStep(-5,0,-3)"}},
        {kModeShear, kViewTop, false, true, {}},
        {kModeShear, kViewSide, true, false, {"ShearStep(0,0,-3)"}},
        {kModeShear, kViewFront, true, false, {"ShearStep(-3,0,0)"}},
        // Entity.
        {kModeEntity, kViewTop, true, true, {"MoveCurrentEntity(-3,0,-5)"}},
        {kModeEntity, kViewSide, true, false, {"MoveCurrentEntity(0,-5,-3)"}},
        {kModeEntity, kViewFront, true, false, {"MoveCurrentEntity(-3,-5,0)"}},
        {kModeEntity, kViewFront, false, true, {}},
    };
    for (int v : kPersp) {
        cases.push_back({kModeCamera, v, true, true, {"MoveCamera(-3,5,0)"}});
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
        cases.push_back({kModeEntity, v, false, true, {}});
    }
    for (int v : {cmd::kViewTop, cmd::kViewSide, cmd::kViewFront})
        cases.push_back({kModeShear, v, true, true, {}});
    return cases;
}

TEST(EditingView, EveryToolButtonsAndViewTypeHandsOnTheTableDeltas) {
    for (const DeltaCase& c : DeltaCases()) {
        ViewFixture f(c.mode, c.viewType);
        EXPECT_EQ(f.Drag(c.left, c.right, 3, -5), c.expected)
            << "mode " << c.mode << " view " << c.viewType << " L" << c.left << " R" << c.right;
        // Every step puts the cursor back at the anchor, which the press took from the cursor.
        ASSERT_FALSE(f.input.cursorMoves.empty());
        EXPECT_EQ(f.input.cursorMoves.back(), (Point{500, 400}));
        EXPECT_EQ(f.target.redrawsNow, 1);
    }
}

TEST(EditingView, TopViewMoveTenPixelsRightMovesBrushTowardPlusX) {
    ViewFixture f(cmd::kModeMoveRotate, cmd::kViewTop);
    EXPECT_EQ(f.Drag(true, false, 10, 0), std::vector<std::string>{"MoveStep(-10,0,0)"});
}

TEST(EditingView, MoveWithoutCursorChangeCallsNothingButResetsCursor) {
    ViewFixture f(cmd::kModeMoveRotate, cmd::kViewTop);
    EXPECT_TRUE(f.Drag(true, false, 0, 0).empty());
    EXPECT_EQ(f.input.cursorMoves, std::vector<Point>{(Point{500, 400})});
    EXPECT_EQ(f.target.redrawsNow, 0);
}

TEST(EditingView, MoveWithoutCaptureDoesNothing) {
    ViewFixture f(cmd::kModeMoveRotate, cmd::kViewTop);
    f.input.cursor = {510, 400};
    f.view.OnMouseMove({true, false}, {0, 0});
    EXPECT_TRUE(f.target.calls.empty());
    EXPECT_TRUE(f.input.cursorMoves.empty());
}

TEST(EditingView, PlanCameraZoomsWithRightButtonAndStopsAtMinimum) {
    ViewFixture f(cmd::kModeCamera, cmd::kViewTop);
    f.Drag(false, true, 0, -100);
    EXPECT_NEAR(f.view.state.zoom, 0.2, 1e-12);
    f.input.cursor = {500, 400 + 1000};
    f.view.OnMouseMove({false, true}, {});
    EXPECT_DOUBLE_EQ(f.view.state.zoom, 0.001);
}

TEST(EditingView, DragHidesOncePerPressAndShowsOnceOnFinalReleaseWithEnds) {
    ViewFixture f(cmd::kModeMoveRotate, cmd::kViewTop);
    f.view.OnLeftButtonDown({}, {1, 1});
    EXPECT_TRUE(f.input.captured);
    // The second button joins the drag without a new anchor or hide.
    f.input.cursor = {520, 400};
    f.view.OnRightButtonDown({true, false}, {1, 1});
    EXPECT_EQ(f.input.hideCount, 1);
    f.view.OnLeftButtonUp({false, true}, {1, 1}); // right still held: the drag goes on
    EXPECT_TRUE(f.target.calls.empty());
    EXPECT_TRUE(f.input.captured);
    f.view.OnRightButtonUp({}, {1, 1});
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
        ViewFixture f(c.mode, cmd::kViewFront);
        f.view.OnLeftButtonDown({}, {});
        f.view.OnLeftButtonUp({}, {});
        EXPECT_EQ(f.target.calls, c.ends) << c.mode;
        EXPECT_EQ(f.input.hideCount, 1);
        EXPECT_EQ(f.input.showCount, 1);
    }
    // The right button has no entity end of its own in the entity tool.
    ViewFixture f(cmd::kModeEntity, cmd::kViewFront);
    f.view.OnRightButtonDown({}, {7, 8});
    f.view.OnRightButtonUp({}, {});
    EXPECT_EQ(f.target.calls, std::vector<std::string>{"PickEntity(7,8,0)"});
}

TEST(EditingView, BoxSelectionDrawsFramesAndSelectsOrDeselects) {
    for (bool leftButton : {true, false}) {
        ViewFixture f(cmd::kModeSelectBox, cmd::kViewTop);
        if (leftButton)
            f.view.OnLeftButtonDown({}, {100, 50});
        else
            f.view.OnRightButtonDown({}, {100, 50});
        f.view.OnMouseMove({leftButton, !leftButton}, {60, 80});
        f.view.OnMouseMove({leftButton, !leftButton}, {40, 90});
        ASSERT_EQ(f.target.frames.size(), 3u);
        EXPECT_EQ(f.target.frames[0].first, (Rect{100, 50, 100, 50}));
        EXPECT_FALSE(f.target.frames[0].second.has_value());
        EXPECT_EQ(f.target.frames[1].first, (Rect{60, 50, 100, 80}));
        EXPECT_EQ(f.target.frames[1].second, (Rect{100, 50, 100, 50}));
        EXPECT_EQ(f.target.frames[2].first, (Rect{40, 50, 100, 90}));
        EXPECT_EQ(f.target.frames[2].second, (Rect{60, 50, 100, 80}));
        if (leftButton)
            f.view.OnLeftButtonUp({}, {40, 90});
        else
            f.view.OnRightButtonUp({}, {40, 90});
        EXPECT_EQ(f.target.boxes, std::vector<Rect>{(Rect{40, 50, 100, 90})});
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
    f.view.OnRightButtonUp({true, false}, {12, 12});
    f.view.OnLeftButtonUp({}, {12, 12});
    EXPECT_EQ(f.input.hideCount, 1);
    EXPECT_EQ(f.input.showCount, 1);
    ASSERT_FALSE(f.input.cursorMoves.empty());
    EXPECT_EQ(f.input.cursorMoves.back(), (Point{500, 400}));
    // Left press (no hide), right press (hides), left release, right release: shown once.
    ViewFixture g(cmd::kModeSelectBrush, cmd::kViewTop);
    g.view.OnLeftButtonDown({}, {10, 10});
    g.view.OnRightButtonDown({true, false}, {10, 10});
    g.view.OnLeftButtonUp({false, true}, {10, 10});
    g.view.OnRightButtonUp({}, {10, 10});
    EXPECT_EQ(g.input.hideCount, g.input.showCount);
}

TEST(EditingView, RightClickInEntityModePicksEvenWithLeftHeld) {
    ViewFixture f(cmd::kModeEntity, cmd::kViewTop);
    f.view.OnLeftButtonDown({}, {5, 5});
    f.view.OnRightButtonDown({true, false}, {9, 9});
    EXPECT_EQ(f.target.calls, std::vector<std::string>{"PickEntity(9,9,0)"});
    EXPECT_EQ(f.input.hideCount, 1);
}

TEST(EditingView, MiddleButtonAndSpaceToggleTheCamera) {
    ViewFixture f(cmd::kModeScale, cmd::kViewTop);
    f.view.OnMiddleButtonUp({});
    EXPECT_EQ(f.target.mode, cmd::kModeCamera);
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
    EXPECT_EQ(f.view.state.axisMask, 5);
    EXPECT_EQ(Globals().activeAxisMask, 5);
    EXPECT_FALSE(f.view.UpdateCommand(cmd::kAxisY)->checked);
    EXPECT_TRUE(f.view.UpdateCommand(cmd::kAxisZ)->checked);

    EXPECT_TRUE(f.view.OnCommand(cmd::kViewFront));
    EXPECT_EQ(f.view.state.viewType, cmd::kViewFront);
    EXPECT_EQ(f.target.titles.back(), "-Front View-");
    EXPECT_EQ(f.target.redrawsNow, 1);
    EXPECT_TRUE(f.view.UpdateCommand(cmd::kViewFront)->checked);

    EXPECT_TRUE(f.view.OnCommand(cmd::kShowBrush));
    EXPECT_FALSE(f.target.showBrush);
    EXPECT_FALSE(f.view.UpdateCommand(cmd::kCreateGroup)->enabled);
    f.target.anySelected = true;
    EXPECT_TRUE(f.view.UpdateCommand(cmd::kAddSelectedToGroup)->enabled);
    EXPECT_FALSE(f.view.OnCommand(cmd::kAddBrush));
    EXPECT_FALSE(f.view.UpdateCommand(cmd::kAddBrush).has_value());

    // Activation hands this view's mask to the program.
    Globals().activeAxisMask = 7;
    f.view.OnActivate();
    EXPECT_EQ(Globals().activeAxisMask, 5);
    Globals().activeAxisMask = 0;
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
        EXPECT_EQ(f.target.calls, (std::vector<std::string>{c.step, "EndRotate"}));
        EXPECT_EQ(f.target.redrawsAll, 1);
    }
}

} // namespace
} // namespace keldo
