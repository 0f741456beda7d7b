// SPDX-License-Identifier: GPL-2.0-or-later
#include "DocumentFixture.h"

#include "archive/TextArchive.h"
#include "csg/BspManagerDialog.h"
#include "csg/RebuildLimits.h"
#include "document/CommandIds.h"

namespace keldo::test {
namespace {

// Checks the document's behaviour from outside: brush list and ids, picking and box selection,
// visibility, grid, drags, entities, and the link between the brush list and the BSP world. A
// typical test places brushes or entities through the fixture, clears the modified flag, runs a
// command or a drag, and then reads the document and the recorded host calls. Drags come in two
// parts, steps that change live values and an end call that commits them, so their order matters.
// The last tests look into the world's nodes and compare its written text to show that a refused
// brush leaves no trace.
TEST_F(DocumentTest, NewLevelState) {
    EXPECT_EQ(doc.currentBrush, &doc.scratchBrush);
    EXPECT_EQ(doc.scratchBrush.polyCount, 6);
    EXPECT_EQ(doc.scratchBrush.document, &doc);
    doc.scratchBrush.UpdateWorld();
    EXPECT_EQ(doc.scratchBrush.boundsMin, (Vector3{-64, -64, -64}));
    EXPECT_EQ(doc.scratchBrush.boundsMax, (Vector3{64, 64, 64}));
    EXPECT_EQ(doc.gridSize, 64.0);
    EXPECT_EQ(doc.snapToGrid, 0);
    EXPECT_EQ(doc.useRotationSnap, 1);
    // Rotations are kept in units of 8192 to a full turn, so 15 degrees is stored as about 341.33.
    EXPECT_NEAR(doc.rotationSnap * 360 / 8192, 15.0, 1e-12);
    EXPECT_EQ(doc.mode, cmd::kModeCamera);
    EXPECT_EQ(doc.modeBeforeCamera, cmd::kModeMoveRotate);
    EXPECT_EQ(doc.visibilityMode, cmd::kShowAll);
    EXPECT_EQ(doc.showEntities, 1);
    EXPECT_EQ(doc.currentGroup, -1);
    EXPECT_EQ(doc.currentEntity, -1);
    EXPECT_EQ(doc.brushList, nullptr);
    EXPECT_EQ(doc.world.textures, &doc.textures);
    EXPECT_FALSE(doc.IsModified());
    doc.OnNewDocument();
    // A count of exactly one shows that attaching the host in the fixture sent no pane text by
    // itself.
    ASSERT_EQ(host.gridPanes.size(), 1u);
    EXPECT_EQ(host.gridPanes[0], (std::pair<int, bool>{64, false}));
    EXPECT_EQ(host.groupBarFills, 1);
}

TEST_F(DocumentTest, BrushIdsAreNeverReused) {
    Place(0, 0, 0);
    Place(0, 0, 0);
    EXPECT_EQ(doc.CountBrushes(), 2);
    EXPECT_EQ(BrushAt(0)->id, 0);
    EXPECT_EQ(BrushAt(1)->id, 1);
    EXPECT_EQ(BrushAt(0)->document, &doc);
    EXPECT_EQ(doc.world.brushList, doc.brushList);
    EXPECT_EQ(doc.currentBrush, &doc.scratchBrush); // the scratch brush stays current

    doc.OnCommand(cmd::kSelectBrush);
    // Both boxes lie in the same place, so the pick takes the earlier one and Next Brush is needed
    // to reach the second, which is then deleted.
    ASSERT_TRUE(doc.PickBrush({0, 0, 0}, cmd::kViewTop));
    doc.OnCommand(cmd::kNextBrush);
    ASSERT_EQ(doc.currentBrush, BrushAt(1));
    doc.OnCommand(cmd::kDeleteBrush);
    Place(0, 0, 0);
    ASSERT_EQ(doc.CountBrushes(), 2);
    // Id 1 is free again after the deletion, but numbering goes on from the highest id given out:
    // 0, 1, then 2.
    EXPECT_EQ(BrushAt(1)->id, 2);
}

TEST_F(DocumentTest, AppendBrushAnswersThePosition) {
    CKeldoBrush b;
    // The same object goes in three times and becomes three separate list entries, so the list
    // holds copies of b. Positions count from 0.
    EXPECT_EQ(doc.AppendBrush(b), 0);
    EXPECT_EQ(doc.AppendBrush(b), 1);
    EXPECT_EQ(doc.AppendBrush(b), 2);
    EXPECT_EQ(doc.LastBrush()->prev, BrushAt(1));
}

TEST_F(DocumentTest, SubtractOnAPlacedBrushChangesOnlyItsOperation) {
    Place(0, 0, 0);
    doc.SetModifiedFlag(false);
    ASSERT_TRUE(doc.PickBrush({0, 0, 0}, cmd::kViewFront));
    EXPECT_EQ(doc.mode, cmd::kModeMoveRotate);
    EXPECT_EQ(doc.editingPlacedBrush, 1);
    CKeldoBrush* placed = doc.currentBrush;
    const Matrix4 placement = placed->placement;
    // Never silent: the status bar says what changed, and Undo takes it back.
    doc.OnCommand(cmd::kSubtractBrush);
    // The status text counts brushes from 1, so the brush with id 0 is called Brush 1 here.
    EXPECT_EQ(host.messages.back(),
              "Brush 1 is now subtractive (Undo takes it back); Quick BSP rebuilds the world with it");
    EXPECT_EQ(placed->operation, BRUSH_SUBTRACT);
    EXPECT_EQ(placed->placement, placement);
    EXPECT_EQ(doc.CountBrushes(), 1);
    EXPECT_EQ(doc.currentBrush, &doc.scratchBrush);
    EXPECT_EQ(doc.editingPlacedBrush, 0);
    EXPECT_EQ(doc.scratchBrush.operation, BRUSH_ADD);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.UpdateCommand(cmd::kUndo).enabled, true);
    doc.OnCommand(cmd::kUndo);
    // Fetched from the list again instead of through placed, so the check does not rely on undo
    // keeping the same brush object.
    EXPECT_EQ(BrushAt(0)->operation, BRUSH_ADD);
    // The same operation again only says so and goes back to the new brush.
    ASSERT_TRUE(doc.PickBrush({0, 0, 0}, cmd::kViewFront));
    doc.OnCommand(cmd::kAddBrush);
    EXPECT_EQ(host.messages.back(), "Brush 1 is already additive; back to the new brush");
    EXPECT_EQ(doc.currentBrush, &doc.scratchBrush);
    EXPECT_EQ(doc.CountBrushes(), 1);
}

TEST_F(DocumentTest, DeletingTheFirstBrushKeepsTheListAndTheWorldHeadRight) {
    Place(0, 0, 0);
    Place(1000, 0, 0);
    Place(2000, 0, 0);
    CKeldoBrush* second = BrushAt(1);
    // The boxes are 128 wide and 1000 apart, so x = 1 falls inside the first one only.
    ASSERT_TRUE(doc.PickBrush({1, 0, 0}, cmd::kViewTop));
    ASSERT_EQ(doc.currentBrush, BrushAt(0));
    doc.SetModifiedFlag(false);
    doc.OnCommand(cmd::kDeleteBrush);
    EXPECT_EQ(doc.brushList, second);
    // The world keeps its own pointer to the list head. Deleting the head must move both pointers,
    // or the world would go on from a freed brush.
    EXPECT_EQ(doc.world.brushList, second);
    EXPECT_EQ(second->prev, nullptr);
    EXPECT_EQ(doc.CountBrushes(), 2);
    EXPECT_EQ(second->next->next, nullptr);
    EXPECT_EQ(doc.currentBrush, &doc.scratchBrush);
    EXPECT_TRUE(doc.IsModified());
    // With the scratch brush current, Delete does nothing.
    doc.OnDeleteBrush();
    EXPECT_EQ(doc.CountBrushes(), 2);
}

TEST_F(DocumentTest, PickingPrefersSmallerThenEarlierBrushes) {
    CKeldoBrush* big = Place(0, 0, 0, 2.0);
    CKeldoBrush* small = Place(0, 0, 0, 0.5);
    doc.OnCommand(cmd::kSelectBrush);
    // The boxes are 256 and 64 wide and the point lies in both. The small one was placed later, so
    // size has to decide before list order does.
    ASSERT_TRUE(doc.PickBrush({10, 0, 10}, cmd::kViewTop));
    EXPECT_EQ(doc.currentBrush, small);
    (void)big;

    // Goes back to the scratch brush so that Place can be used again; Place sets position and
    // scale itself, so the twins are full-size boxes.
    doc.OnCommand(cmd::kCopyToCurrent);
    CKeldoBrush* twinA = Place(5000, 0, 0);
    CKeldoBrush* twinB = Place(5000, 0, 0);
    (void)twinB;
    ASSERT_TRUE(doc.PickBrush({5000, 10, 0}, cmd::kViewFront));
    // Equal sizes leave list order to decide, and twinA was placed first.
    EXPECT_EQ(doc.currentBrush, twinA);

    doc.OnCommand(cmd::kCopyToCurrent);
    doc.OnCommand(cmd::kSelectBrush);
    EXPECT_FALSE(doc.PickBrush({-9000, 0, 0}, cmd::kViewTop));
    // A miss leaves the select mode on, so the user can click again, and does not change the
    // current brush.
    EXPECT_EQ(doc.mode, cmd::kModeSelectBrush);
    EXPECT_EQ(doc.currentBrush, &doc.scratchBrush);
}

TEST_F(DocumentTest, PickingOnAWorldAxisLineUsesTheViewsAxes) {
    // A box above the floor: y from 100 to 228. Clicking the top view's centre column (x = 0)
    // must test x and z, not y and z.
    CKeldoBrush* raised = Place(0, 164, 0);
    ASSERT_TRUE(doc.PickBrush({0, 0, 0}, cmd::kViewTop));
    EXPECT_EQ(doc.currentBrush, raised);
    doc.OnCommand(cmd::kCopyToCurrent);
    // x = 0 is still inside the box, but z = 300 is past its far face at 64, so one axis is enough
    // to miss.
    EXPECT_FALSE(doc.PickBrush({0, 0, 300}, cmd::kViewTop));
    // Invisible brushes are never picked.
    raised->flags &= ~BRUSH_VISIBLE;
    EXPECT_FALSE(doc.PickBrush({0, 0, 0}, cmd::kViewTop));
}

TEST_F(DocumentTest, BoxSelectNeedsTheWholeBoxInsideBoundsInclusive) {
    CKeldoBrush* b = Place(64, 0, 64); // x and z from 0 to 128
    // This rectangle covers only x from 64 to 128, the right half of the box. Overlap alone does
    // not select.
    doc.BoxSelect({64, 0, 0}, {128, 0, 128}, cmd::kViewTop, true);
    EXPECT_FALSE(b->IsSelected());
    // The corner lies on x = 0; the faces lie exactly on the rectangle's edges.
    doc.BoxSelect({0, 0, 0}, {128, 0, 128}, cmd::kViewTop, true);
    EXPECT_TRUE(b->IsSelected());
    // The last argument false takes brushes inside the rectangle out of the selection.
    doc.BoxSelect({-1, 0, -1}, {129, 0, 129}, cmd::kViewTop, false);
    EXPECT_FALSE(b->IsSelected());
    // The front view tests x and y.
    doc.BoxSelect({0, -64, 0}, {128, 64, 0}, cmd::kViewFront, true);
    EXPECT_TRUE(b->IsSelected());
}

TEST_F(DocumentTest, BoxSelectTakesVisibleEntitiesInside) {
    // y = 500 is far from the rectangle's y = 0, but the top view does not look at y.
    const int inside = AddPointEntity(10, 500, 10);
    const int outside = AddPointEntity(300, 0, 10);
    const int hidden = AddPointEntity(20, 0, 20);
    // This entity lies inside the rectangle, so only the cleared flag can keep it unselected.
    doc.entities[hidden].eFlags &= ~ENTITY_VISIBLE;
    doc.BoxSelect({0, 0, 0}, {100, 0, 100}, cmd::kViewTop, true);
    EXPECT_TRUE(doc.entities[inside].IsSelected());
    EXPECT_FALSE(doc.entities[outside].IsSelected());
    EXPECT_FALSE(doc.entities[hidden].IsSelected());
    EXPECT_TRUE(doc.AnySelected());
}

TEST_F(DocumentTest, PickEntityWithinOneHundredUnits) {
    AddPointEntity(100, 0, 0);
    const int far = AddPointEntity(0, 0, 300);
    doc.entities[far].eOrigin = {0, 0, 300};
    // The first entity is exactly 100 units away and still counts. From x = -0.5 below, the
    // distance is 100.5 and the pick fails. The other entity, at z = 300, is out of reach both
    // times.
    ASSERT_TRUE(doc.PickEntity({0, 0, 0}, cmd::kViewTop));
    EXPECT_EQ(doc.currentEntity, 0);
    doc.currentEntity = -1;
    EXPECT_FALSE(doc.PickEntity({-0.5, 0, 0}, cmd::kViewTop));
    EXPECT_EQ(doc.currentEntity, -1);
}

// Brushes: group 0 (visible), group 1 (hidden), ungrouped, ungrouped entity brush; one
// entity in group 0 and one ungrouped.
class VisibilityTest : public DocumentTest {
protected:
    // Groups are linked by index, so the order of the two AppendGroup calls makes the visible
    // group 0 and the hidden one 1. The four brushes share one place, so only flags and links tell
    // them apart.
    VisibilityTest() {
        CBGroup shown, hidden;
        hidden.gVis = 0;
        doc.AppendGroup(shown);
        doc.AppendGroup(hidden);
        inShown = Place(0, 0, 0);
        inHidden = Place(0, 0, 0);
        loose = Place(0, 0, 0);
        entityBrush = Place(0, 0, 0);
        inShown->group = 0;
        inHidden->group = 1;
        entityBrush->flags |= BRUSH_ENTITY;
        // The brush belongs to entity 0, which joins group 0 below, while the brush itself stays
        // ungrouped. That lets the tests see that its own group link counts, not its entity's.
        entityBrush->entity = AddPointEntity(0, 0, 0);
        doc.entities[0].eGroup = 0;
        AddPointEntity(0, 0, 0);
    }
    std::string Shown() {
        // Visibility is kept in flags, so they must be worked out again before they are read.
        doc.RefreshGroupState();
        // One digit for each brush in the order listed, a slash, then one for each entity:
        // "1110/11" means that only the entity brush is hidden.
        std::string s;
        for (CKeldoBrush* b : {inShown, inHidden, loose, entityBrush})
            s += b->IsVisible() ? '1' : '0';
        s += '/';
        for (const CEntity& e : doc.entities)
            s += e.IsVisible() ? '1' : '0';
        return s;
    }
    CKeldoBrush *inShown, *inHidden, *loose, *entityBrush;
};

TEST_F(VisibilityTest, EachModeShowsItsBrushesAndEntities) {
    struct Case {
        int mode;
        int currentGroup;
        int showEntities;
        const char* expected;
    };
    // Turning entities off hides the entity brush but leaves the point entities' flags alone.
    // Showing visible groups hides ungrouped things too, and showing the current group with none
    // current (-1) shows just the ungrouped ones.
    const Case cases[] = {
        {cmd::kShowAll, -1, 1, "1111/11"},           {cmd::kShowAll, -1, 0, "1110/11"},
        {cmd::kShowVisibleGroups, -1, 1, "1000/10"}, {cmd::kShowCurrentGroup, 0, 1, "1000/10"},
        {cmd::kShowCurrentGroup, 1, 1, "0100/00"},   {cmd::kShowCurrentGroup, -1, 1, "0011/01"},
        {cmd::kShowCurrentGroup, -1, 0, "0010/01"},
    };
    for (const Case& c : cases) {
        doc.currentGroup = c.currentGroup;
        doc.showEntities = c.showEntities;
        doc.OnCommand(c.mode);
        EXPECT_EQ(Shown(), c.expected) << "mode " << c.mode << " group " << c.currentGroup;
        EXPECT_TRUE(doc.UpdateCommand(c.mode).checked);
    }
}

TEST_F(VisibilityTest, HiddenEntityBrushesAreNotPickedOrBoxSelected) {
    // The command toggles, and showEntities starts at 1, so one call turns entity brushes off.
    doc.OnCommand(cmd::kShowEntities);
    EXPECT_FALSE(entityBrush->IsVisible());
    doc.BoxSelect({-64, 0, -64}, {64, 0, 64}, cmd::kViewTop, true);
    EXPECT_FALSE(entityBrush->IsSelected());
    EXPECT_TRUE(loose->IsSelected());
}

TEST_F(VisibilityTest, GroupIndicesOutsideTheArrayCountAsNone) {
    inShown->group = 7;
    doc.entities[0].eGroup = -5;
    doc.currentGroup = 42;
    doc.OnCommand(cmd::kShowCurrentGroup);
    // Only groups 0 and 1 exist, so 7, -5 and 42 all mean no group. With no group current the
    // ungrouped things are shown, which leaves out only the brush in group 1.
    EXPECT_EQ(Shown(), "1011/11");
    EXPECT_EQ(inShown->colour, kWhite);
    EXPECT_EQ(inHidden->colour, kRed);
    EXPECT_EQ(doc.entities[0].colour, kWhite);
    // A brush whose entity link is outside the entity array belongs to no entity.
    entityBrush->entity = 9;
    EXPECT_EQ(doc.EntityOf(*entityBrush), -1);
    entityBrush->entity = 1;
    EXPECT_EQ(doc.EntityOf(*entityBrush), 1);
}

TEST_F(DocumentTest, GridSizeHalvesDownToOneAndDoublesWithoutLimit) {
    struct Case {
        double from;
        bool up;
        double to;
    };
    // Halving stops where the result would fall below 1: 2 becomes 1, but 1.5 would become 0.75
    // and is left alone.
    for (const Case& c : {Case{1.5, false, 1.5}, Case{2, false, 1}, Case{1, false, 1}, Case{64, true, 128},
                          Case{1e300, true, 2e300}}) {
        doc.gridSize = c.from;
        doc.ChangeGridSize(c.up);
        EXPECT_EQ(doc.gridSize, c.to) << c.from;
    }
    doc.gridSize = 1.5;
    doc.ChangeGridSize(false);
    // The pane is sent even though the size did not change, and it takes a whole number: 1.5 shows
    // as 1.
    EXPECT_EQ(host.gridPanes.back(), (std::pair<int, bool>{1, false}));
}

TEST_F(DocumentTest, GridSettingsStoreOnOkOnlyAndRefreshEitherWay) {
    // The script first checks what the document put into the dialog, then edits it and cancels, so
    // any edit that gets through shows up below.
    prompts.gridDialog = [](CGridSettingsDialog& d) {
        EXPECT_EQ(d.gridSize, 64);
        EXPECT_NEAR(d.rotationSnapDegrees, 15, 1e-9);
        d.gridSize = 16;
        d.rotationSnapDegrees = 7.5;
        d.showFineGrid = 0;
        return false; // Cancel
    };
    doc.OnCommand(cmd::kGridSettings);
    EXPECT_EQ(doc.gridSize, 64);
    EXPECT_EQ(doc.showFineGrid, 1);
    // Cancel stores nothing, yet the pane text and the views are still refreshed once the dialog
    // closes.
    EXPECT_EQ(host.gridPanes.size(), 1u);
    EXPECT_GE(host.redraws, 1);

    prompts.gridDialog = [](CGridSettingsDialog& d) {
        d.gridSize = 16;
        d.rotationSnapDegrees = 7.5;
        d.showFineGrid = 0;
        return true;
    };
    doc.OnCommand(cmd::kGridSettings);
    EXPECT_EQ(doc.gridSize, 16);
    // 7.5 degrees is 7.5 * 8192 / 360, about 170.67 rotation units.
    EXPECT_NEAR(doc.rotationSnap, 7.5 * 8192 / 360, 1e-9);
    EXPECT_EQ(doc.showFineGrid, 0);
    EXPECT_EQ(host.gridPanes.back(), (std::pair<int, bool>{16, false}));

    // Values that would give a grid or rotation step of 0 are not stored.
    for (auto [grid, degrees] : {std::pair{0.0, 15.0}, std::pair{3000.0, 15.0}, std::pair{8.0, 0.0}}) {
        prompts.gridDialog = [grid, degrees](CGridSettingsDialog& d) {
            d.gridSize = grid;
            d.rotationSnapDegrees = degrees;
            return true;
        };
        doc.OnCommand(cmd::kGridSettings);
        // One bad value refuses the whole dialog: a grid of 8 would be fine alone, but it is not
        // stored beside a rotation step of 0. A grid of 3000 is refused as well.
        EXPECT_EQ(doc.gridSize, 16);
        EXPECT_NEAR(doc.rotationSnap, 7.5 * 8192 / 360, 1e-9);
    }
}

TEST_F(DocumentTest, EntityEndAfterABrushDragChangesNothing) {
    const int e = AddPointEntity(95, 33, -31);
    doc.currentEntity = e;
    doc.snapToGrid = 1;
    doc.mode = cmd::kModeMoveRotate;
    // A brush drag, then the ends the view runs at the release.
    doc.MoveStep(10, 0, 0);
    doc.EndMove();
    doc.EndRotate();
    // A current entity and snapping are both set up, so this call would move the entity if it did
    // not first check that an entity drag had taken place.
    doc.EndEntityMove();
    EXPECT_EQ(doc.entities[e].eOrigin, (Vector3{95, 33, -31}));
    EXPECT_EQ(doc.entities[e].GetValue("origin"), "0 0 0");

    // A real entity drag is snapped and written at its end, once.
    doc.SetModifiedFlag(false);
    // A step of zero length is enough to count as an entity drag, so the end call has something to
    // commit.
    doc.MoveCurrentEntity(0, 0, 0);
    doc.EndEntityMove();
    // Each axis goes to the nearest multiple of 64: 95 to 64, 33 to 64 and -31 to 0.
    EXPECT_EQ(doc.entities[e].eOrigin, (Vector3{64, 64, 0}));
    EXPECT_EQ(doc.entities[e].GetValue("origin"), "64 64 0");
    EXPECT_TRUE(doc.IsModified());
    doc.SetModifiedFlag(false);
    // The first end call used up the drag, so a second one must not write again or mark the level
    // as changed.
    doc.EndEntityMove();
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(DocumentTest, MoveEndUsesTheGridStepOnlyWithSnap) {
    // Steps have the opposite sign to the movement: -40 puts the brush at x = 40.
    doc.MoveStep(-40, 0, 0);
    doc.SetModifiedFlag(false);
    doc.EndRotate(); // the last step was a move
    EXPECT_FALSE(doc.IsModified());
    doc.EndMove();
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.scratchBrush.position[0], (Vector3{40, 0, 0}));
    doc.snapToGrid = 1;
    doc.MoveStep(-10, 0, 0);
    doc.EndMove();
    // The whole position is snapped, not the step: 40 + 10 = 50 goes to 64. Snapping the step of
    // 10 alone would give 0 and leave the brush at 40.
    EXPECT_EQ(doc.scratchBrush.position[0], (Vector3{64, 0, 0}));
}

TEST_F(DocumentTest, DragsShowWhatTheirEndWillCommit) {
    // With the grid on, a move shows the snapped place while it goes and ends exactly there.
    doc.snapToGrid = 1;
    doc.MoveStep(-40, 0, 0);
    CKeldoBrush& b = doc.scratchBrush;
    b.UpdateWorld();
    // The brush centre shows at 64 and the box reaches 64 to each side, so its left face is at 0.
    EXPECT_EQ(b.boundsMin.x, 0) << "40 shows as one 64 grid step";
    doc.MoveStep(-10, 0, 0);
    doc.EndMove();
    b.UpdateWorld();
    EXPECT_EQ(b.boundsMin.x, 0);
    EXPECT_EQ(b.position[0], (Vector3{64, 0, 0}));
    // A rotation shows its snapped angle (15 degrees): 400 units turn by 341.33 on screen.
    doc.RotateStep(400, 0, 0);
    ASSERT_TRUE(b.rotationShown.has_value());
    EXPECT_NEAR(b.rotationShown->x, 8192.0 / 24, 1e-9);
    EXPECT_EQ(b.liveRotation[0].x, 400) << "the drag itself keeps every unit";
    const Vector3 shown = b.WorldOrigin();
    doc.EndRotate();
    EXPECT_FALSE(b.rotationShown.has_value());
    EXPECT_NEAR(b.rotation[0].x, 8192.0 / 24, 1e-9);
    // Taken before the release and compared after it: the brush must not jump when the shown angle
    // becomes the stored one.
    EXPECT_EQ(b.WorldOrigin(), shown);
}

TEST_F(DocumentTest, FollowingStepsChangeSizeAndShearByWorldDistances) {
    // The default box is 128 wide. Dragged 10 units right, its size grows by 20 (both edges
    // move out by 10: the one dragged toward keeps up with the cursor).
    CKeldoBrush& b = doc.scratchBrush;
    // Negative steps grow and positive ones shrink, by twice the distance: x becomes 128 + 20 =
    // 148 and z becomes 128 - 10 = 118.
    doc.ScaleStepBySize(-10, 0, 5);
    b.UpdateWorld();
    EXPECT_NEAR(b.boundsMax.x - b.boundsMin.x, 148, 1e-9);
    EXPECT_NEAR(b.boundsMax.z - b.boundsMin.z, 118, 1e-9);
    EXPECT_NEAR(b.boundsMax.y - b.boundsMin.y, 128, 1e-9);
    // A shear of 10 units moves the far faces 10 units each way.
    doc.ResetCurrent();
    doc.ShearStepByDistance(10, 0, 0);
    b.UpdateWorld();
    EXPECT_NEAR(b.boundsMax.x - b.boundsMin.x, 148, 1e-9);
    // A group grows with its own extent: two boxes side by side are 256 wide.
    doc.ResetCurrent();
    const auto [l, r] = GroupOfTwo();
    for (CKeldoBrush* g : {l, r})
        g->SetGroupPivot({64, 0, 0});
    doc.ScaleStepBySize(-16, 0, 0);
    l->UpdateWorld();
    r->UpdateWorld();
    EXPECT_NEAR(r->boundsMax.x - l->boundsMin.x, 256 + 32, 1e-9);
}

TEST_F(DocumentTest, GroupModeStepsNeedACurrentGroup) {
    CKeldoBrush* b = Place(0, 0, 0);
    doc.groupMovementMode = 1;
    // Group movement is on but currentGroup is still -1, so there are no group members to move and
    // the placed brush stays put. The end call and the reset mark the level as changed all the
    // same.
    doc.MoveStep(-64, 0, 0);
    doc.SetModifiedFlag(false);
    doc.EndMove();
    EXPECT_EQ(b->position[0], Vector3{});
    EXPECT_TRUE(doc.IsModified());
    doc.SetModifiedFlag(false);
    doc.ResetCurrent();
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(DocumentTest, GroupMoveRecentresTheGroupAndItsPivots) {
    const auto [a, b] = GroupOfTwo();
    doc.MoveStep(-64, 0, 0);
    doc.EndMove();
    EXPECT_EQ(a->position[0], (Vector3{64, 0, 0}));
    EXPECT_EQ(b->position[0], (Vector3{192, 0, 0}));
    // The centre is the average of where the drag put the brushes, and becomes every pivot.
    EXPECT_EQ(doc.groups[0].centre, (Vector3{128, 0, 0}));
    EXPECT_EQ(a->position[GROUP_TRANSFORM], (Vector3{128, 0, 0}));
    EXPECT_EQ(b->livePosition[GROUP_TRANSFORM], (Vector3{128, 0, 0}));
}

TEST_F(DocumentTest, DeleteKeyRemovesTheCurrentEntityInEntityMode) {
    AddPointEntity(0, 0, 0);
    AddPointEntity(1, 0, 0);
    doc.mode = cmd::kModeEntity;
    doc.currentEntity = 1;
    doc.DeleteSelected();
    EXPECT_EQ(doc.entities.size(), 1u);
    // Deleting the last entity in the array moves the current index back by one, and to -1 once
    // the array is empty, so it never points past the end.
    EXPECT_EQ(doc.currentEntity, 0);
    doc.DeleteSelected();
    EXPECT_TRUE(doc.entities.empty());
    EXPECT_EQ(doc.currentEntity, -1);
    doc.DeleteSelected(); // nothing left: nothing happens
    EXPECT_EQ(doc.currentEntity, -1);
}

TEST_F(DocumentTest, RemovingAnEntityRenumbersTheBrushesOfLaterOnes) {
    for (int i = 0; i < 5; ++i)
        AddPointEntity(i, 0, 0);
    std::vector<CKeldoBrush*> owned;
    for (int i = 0; i < 5; ++i) {
        CKeldoBrush* b = Place(0, 0, 0);
        b->flags |= BRUSH_ENTITY;
        b->entity = i;
        owned.push_back(b);
    }
    // Brushes refer to entities by index. Removing 2 turns 3 into 2 and 4 into 3, and the brush
    // that belonged to entity 2 becomes an ordinary one.
    doc.RemoveEntity(2);
    EXPECT_EQ(doc.entities.size(), 4u);
    EXPECT_EQ(doc.entities[2].eOrigin.x, 3);
    EXPECT_FALSE(owned[2]->IsEntityBrush());
    EXPECT_EQ(owned[0]->entity, 0);
    EXPECT_EQ(owned[1]->entity, 1);
    EXPECT_EQ(owned[3]->entity, 2);
    EXPECT_EQ(owned[4]->entity, 3);
    EXPECT_TRUE(owned[4]->IsEntityBrush());
}

TEST_F(DocumentTest, NewEntitiesGoWhereTheUserLookedLast) {
    // A perspective camera at the origin looking along +z: 64 units in front of it.
    doc.NoteViewUsed(cmd::kViewSolid, {0, 10, 0}, {0, 0, 1});
    EXPECT_EQ(doc.NewEntityOrigin(), (Vector3{0, 10, 64}));
    // A side view then moves the place to its centre on its two axes (z and y).
    doc.NoteViewUsed(cmd::kViewSide, {999, 40.6, -300}, {0, 0, 1});
    // x keeps the 0 from the camera because a side view cannot tell depth, so 999 is ignored. 40.6
    // is rounded to 41.
    EXPECT_EQ(doc.NewEntityOrigin(), (Vector3{0, 41, -300}));
    // With snap on, onto the grid.
    doc.snapToGrid = 1;
    doc.gridSize = 32;
    // On a grid of 32, 41 goes to 32 and -300, which is 9.375 steps, goes to -288.
    EXPECT_EQ(doc.NewEntityOrigin(), (Vector3{0, 32, -288}));
    doc.OnPlaceLight();
    EXPECT_EQ(doc.entities.back().eOrigin, (Vector3{0, 32, -288}));
    EXPECT_EQ(doc.entities.back().GetValue("origin"), "0 32 -288");
}

TEST_F(DocumentTest, PlaceLightAndCopyCurrent) {
    doc.AppendGroup(CBGroup{});
    doc.currentGroup = 0;
    doc.OnCommand(cmd::kPlaceLight);
    doc.OnCommand(cmd::kPlaceLight);
    ASSERT_EQ(doc.entities.size(), 2u);
    EXPECT_EQ(doc.currentEntity, 1);
    const CEntity& light = doc.entities[1];
    EXPECT_EQ(light.keys, (std::vector<std::string>{"classname", "origin", "light"}));
    // No view has been noted in this test, so the light is placed at the origin.
    EXPECT_EQ(light.values, (std::vector<std::string>{"light", "0 0 0", "300"}));
    EXPECT_EQ(light.eOrigin, Vector3{});
    EXPECT_EQ(light.eStyle, ENTITY_POINT);
    EXPECT_EQ(light.eGroup, 0);
    EXPECT_EQ(light.colour, kRed);
    EXPECT_TRUE(doc.IsModified());

    doc.SetModifiedFlag(false);
    // Moves the current light without touching its origin text, so the copy can have 8 8 8 only by
    // taking eOrigin itself.
    doc.entities[1].eOrigin = {8, 8, 8};
    doc.OnCommand(cmd::kCopyEntity);
    ASSERT_EQ(doc.entities.size(), 3u);
    EXPECT_EQ(doc.currentEntity, 2);
    EXPECT_EQ(doc.entities[2].keys, doc.entities[1].keys);
    EXPECT_EQ(doc.entities[2].eOrigin, (Vector3{8, 8, 8}));
    EXPECT_EQ(doc.entities[2].colour, kWhite); // white until the next refresh
    EXPECT_TRUE(doc.IsModified());
    // EntityColour works the colour out from the current state, so it already answers red while
    // the stored colour is still white.
    EXPECT_EQ(doc.EntityColour(2), kRed); // current
    EXPECT_EQ(doc.EntityColour(0), kRed); // its group's colour
    EXPECT_EQ(doc.EntityColour(-1), kWhite);
}

TEST_F(DocumentTest, CopyToCurrentTakesThePlacedBrushAndMarksTheLevel) {
    CKeldoBrush* placed = Place(300, 0, 0);
    placed->name = "wall";
    // Place left the scratch brush at x = 300. Clearing its matrix makes sure that the match below
    // comes from the copy.
    doc.scratchBrush.placement.SetIdentity();
    ASSERT_TRUE(doc.PickBrush({300, 0, 0}, cmd::kViewTop));
    doc.SetModifiedFlag(false);
    doc.OnCommand(cmd::kCopyToCurrent);
    EXPECT_EQ(doc.currentBrush, &doc.scratchBrush);
    EXPECT_EQ(doc.editingPlacedBrush, 0);
    EXPECT_EQ(doc.scratchBrush.name, "wall");
    EXPECT_EQ(doc.scratchBrush.placement, placed->placement);
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(DocumentTest, EntityEditorHandsBackItsCurrentEntity) {
    AddPointEntity(0, 0, 0);
    prompts.entityEditor = [this](CEntityDialog& d) {
        EXPECT_EQ(d.document, &doc);
        EXPECT_EQ(d.entities, &doc.entities);
        EXPECT_EQ(d.currentEntity, 0);
        CEntity e;
        // The key has a capital O and is still read as the origin below, so the lookup ignores
        // case.
        e.AddPair("Origin", "10 20 30");
        d.entities->push_back(e);
        d.currentEntity = 1;
        // Unlike the grid dialog, answering false undoes nothing here: the editor works on the
        // document's own entity array, and the new current index is taken over too.
        return false;
    };
    doc.OnCommand(cmd::kEntityEditor);
    EXPECT_EQ(doc.currentEntity, 1);
    EXPECT_EQ(doc.entities[1].eOrigin, (Vector3{10, 20, 30})); // origins re-read on close
    EXPECT_TRUE(doc.IsModified());
}

} // namespace
} // namespace keldo::test

namespace keldo::test {
namespace {

// Every brush a world node points at, walked without recursion.
std::vector<CKeldoBrush*> NodeBrushes(const CConstructiveBsp& world) {
    std::vector<CKeldoBrush*> found;
    std::vector<const BspNode*> stack;
    if (world.root)
        stack.push_back(world.root);
    while (!stack.empty()) {
        const BspNode* n = stack.back();
        stack.pop_back();
        // The chain begins with the node itself, so its own brush is included. Front and back are
        // followed from the head of the chain only.
        for (const BspNode* c = n; c; c = c->coplanar)
            found.push_back(c->brush);
        if (n->front)
            stack.push_back(n->front);
        if (n->back)
            stack.push_back(n->back);
    }
    return found;
}

TEST_F(DocumentTest, AddPutsTheBrushIntoTheWorld) {
    Place(0, 0, 0);
    doc.world.CollectStatistics();
    // All this comes from the Add command, with no rebuild. Each face of a box lies wholly on one
    // side of the other faces' planes, so six faces give six nodes and no split.
    EXPECT_EQ(doc.world.insertedCount, 6);
    EXPECT_EQ(doc.world.nodeCount, 6);
    EXPECT_EQ(doc.world.splitCount, 0);
}

TEST_F(DocumentTest, NoWorldNodeKeepsADeletedBrush) {
    Place(0, 0, 0);
    Place(1000, 0, 0);
    doc.OnCommand(cmd::kQuickBsp);
    ASSERT_TRUE(doc.PickBrush({0, 0, 1}, cmd::kViewTop));
    CKeldoBrush* doomed = doc.currentBrush;
    ASSERT_EQ(doomed, doc.brushList);
    doc.OnCommand(cmd::kDeleteBrush);
    // After the deletion brushList is the one brush left. A node may point to it or to nothing;
    // any other pointer would lead to the deleted brush.
    for (CKeldoBrush* b : NodeBrushes(doc.world))
        EXPECT_TRUE(b == nullptr || b == doc.brushList) << b;
    // The world's own next rebuild walks the new list only.
    doc.world.QuickRebuild(nullptr, false);
    doc.world.CollectStatistics();
    // Six polygons means that one box went in; twelve would mean that the world still walked the
    // old list.
    EXPECT_EQ(doc.world.insertedCount, 6);
}

// Writes the whole world out as text, so that two states can be compared with a plain string
// comparison.
std::string WorldText(const CKELDODoc& doc) {
    TextArchive ar = TextArchive::ForWriting();
    doc.world.Write(ar);
    return ar.TakeOutput();
}

// Runs the BSP manager's quick rebuild, as a click on "Rebuild Quick" does.
class RebuildingPrompts : public ScriptedPrompts {
public:
    bool RunBspManager(CBspManagerDialog& dialog) override {
        // The rebuild needs something to report progress to, and this does nothing with it.
        struct : ProgressControl {
            void Show() override {}
            void Step() override {}
        } progress;
        dialog.RunRebuild(CBspManagerDialog::Rebuild::Quick, false, progress);
        // A failed rebuild closes the dialog with false. The test below expects the failure to
        // come out of OnCommand as a BrushError.
        return !dialog.failure;
    }
};

TEST_F(DocumentTest, ABrushTheWorldCannotTakeLeavesTheLevelAsItWas) {
    Place(0, 0, 0);
    doc.SetModifiedFlag(false);
    const std::string world = WorldText(doc);
    // A sound copy is kept before the scratch brush loses a face; it mends both brushes at the
    // end.
    CKeldoBrush box;
    box.CopyFrom(doc.scratchBrush);
    // Five of the six faces remain, which leaves the box open on one side.
    doc.scratchBrush.SetPolygonCount(5);
    doc.scratchBrush.name = "lid";
    const size_t steps = doc.history.StepCount();
    auto expectRefused = [&](int command, const std::string& message) {
        try {
            doc.OnCommand(command);
            // Reached only if the command did not throw, so an accepted brush fails the test.
            ADD_FAILURE() << command << ": no error";
        } catch (const BrushError& e) {
            EXPECT_EQ(std::string(e.what()), message);
        }
        EXPECT_EQ(doc.CountBrushes(), 1);
        EXPECT_FALSE(doc.IsModified());
        EXPECT_EQ(WorldText(doc), world);
        // Nothing to undo either: the last step is still the placed box.
        EXPECT_EQ(doc.history.StepCount(), steps);
        EXPECT_FALSE(doc.CanRedo());
    };
    // The number is the one the brush would have had, counted from 0 with one brush already
    // placed.
    expectRefused(cmd::kAddBrush, "brush 1 \"lid\": its polygons do not form a closed solid");
    EXPECT_EQ(doc.scratchBrush.operation, BRUSH_ADD);
    expectRefused(cmd::kSubtractBrush, "brush 1 \"lid\": its polygons do not form a closed solid");
    // Subtract must not leave its operation on the scratch brush when the world refuses it, or the
    // next Add would start from a changed brush.
    EXPECT_EQ(doc.scratchBrush.operation, BRUSH_ADD);

    // A placed brush made open: the rebuilds refuse it, the BSP manager's too.
    doc.brushList->SetPolygonCount(5);
    expectRefused(cmd::kQuickBsp, "brush 0 \"tech05_1\": its polygons do not form a closed solid");
    RebuildingPrompts rebuilding;
    doc.SetPrompts(&rebuilding);
    expectRefused(cmd::kBspManager, "brush 0 \"tech05_1\": its polygons do not form a closed solid");

    // Mended, both go in, numbered as if nothing had been refused.
    doc.brushList->CopyFrom(box);
    doc.scratchBrush.CopyFrom(box);
    Place(300, 0, 0);
    // The refused attempts used up no id, so the next brush after id 0 gets 1.
    EXPECT_EQ(doc.LastBrush()->id, 1);
    doc.OnCommand(cmd::kQuickBsp);
    // The world now holds a second box, so its text must differ from the one taken at the start.
    EXPECT_NE(WorldText(doc), world);
}

} // namespace
} // namespace keldo::test
