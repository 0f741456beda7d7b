// SPDX-License-Identifier: GPL-2.0-or-later
// Undo and redo of single commands: their names, the world, the context, the modified flag.

#include "UndoTestSupport.h"

#include "csg/RebuildLimits.h"
#include "document/LevelStep.h"
#include "settings/GlobalSettings.h"
#include "support/TestSupport.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace keldo::test {
namespace {

class UndoTest : public ::testing::Test {
protected:
    UndoTest() : doc_(OpenSampleLevel()), doc(*doc_) {
        oldMask_ = Globals().activeAxisMask;
        Globals().activeAxisMask = kAxisX | kAxisY | kAxisZ;
        doc.SetHost(&host);
        doc.SetPrompts(&prompts);
    }
    ~UndoTest() override { Globals().activeAxisMask = oldMask_; }

    CKeldoBrush* BrushAt(int index) {
        CKeldoBrush* b = doc.brushList;
        for (int i = 0; b && i < index; ++i)
            b = b->next;
        return b;
    }
    void Pick(CKeldoBrush* b) {
        doc.currentBrush = b;
        doc.editingPlacedBrush = 1;
    }
    void DragBy(double dx, double dz, int steps = 1) {
        for (int i = 0; i < steps; ++i)
            doc.MoveStep(dx, 0, dz);
        doc.EndMove();
        doc.EndRotate();
        doc.EndEntityMove();
    }

    std::unique_ptr<CKELDODoc> doc_;
    CKELDODoc& doc;
    NullHost host;
    HistoryPrompts prompts;
    int oldMask_;
};

TEST_F(UndoTest, SubtractIsUndoneAndRedoneWithTheWorldItMade) {
    doc.scratchBrush.placement.Translate(0, 0, 1300); // into the solid beyond the second hall
    const std::string before = doc.SaveText();
    doc.OnCommand(cmd::kSubtractBrush);
    const std::string after = doc.SaveText();
    ASSERT_NE(Split(before).world, Split(after).world);
    EXPECT_EQ(doc.UndoName(), "Subtract Brush");

    doc.OnCommand(cmd::kUndo);
    EXPECT_EQ(doc.SaveText(), before);
    EXPECT_EQ(WorldText(doc.world), FreshQuickWorldText(doc));
    EXPECT_EQ(doc.RedoName(), "Subtract Brush");
    EXPECT_FALSE(doc.CanUndo());

    doc.OnCommand(cmd::kRedo);
    EXPECT_EQ(doc.SaveText(), after);
    EXPECT_EQ(WorldText(doc.world), FreshQuickWorldText(doc));
}

TEST_F(UndoTest, ADragIsOneStepRecordedAtItsEnd) {
    Pick(BrushAt(3));
    const std::string before = doc.SaveText();
    for (int i = 0; i < 25; ++i) {
        doc.MoveStep(3, 0, -2);
        EXPECT_EQ(doc.history.UndoCount(), 0u);
    }
    DragBy(0, 0, 0);
    EXPECT_EQ(doc.history.UndoCount(), 1u);
    EXPECT_EQ(doc.UndoName(), "Move Brush");
    doc.OnCommand(cmd::kUndo);
    EXPECT_EQ(doc.SaveText(), before);

    // A click ends a drag that never moved: nothing to undo.
    doc.OnCommand(cmd::kRedo);
    DragBy(0, 0, 0);
    EXPECT_EQ(doc.history.UndoCount(), 1u);

    for (int i = 0; i < 10; ++i)
        doc.ScaleStep(4, 4, 4);
    doc.EndScale();
    EXPECT_EQ(doc.UndoName(), "Scale Brush");
    EXPECT_EQ(doc.history.UndoCount(), 2u);
}

TEST_F(UndoTest, AGroupDragBringsBackTheGroupsPivot) {
    doc.SelectGroup(0);
    doc.groupMovementMode = 1;
    const Vector3 centre = doc.groups[0].centre;
    const std::string before = doc.SaveText();
    DragBy(64, 32, 3);
    EXPECT_EQ(doc.UndoName(), "Move Group");
    ASSERT_NE(doc.groups[0].centre, centre);
    doc.OnCommand(cmd::kUndo);
    EXPECT_EQ(doc.groups[0].centre, centre);
    EXPECT_EQ(doc.SaveText(), before);
}

TEST_F(UndoTest, TheModifiedFlagFollowsTheSavedState) {
    TempDir dir;
    std::string error;
    ASSERT_TRUE(doc.SaveFile(dir.File("level.kld"), &error)) << error;
    doc.OnCommand(cmd::kAddBrush);
    EXPECT_TRUE(doc.IsModified());
    doc.OnCommand(cmd::kUndo);
    EXPECT_FALSE(doc.IsModified()); // back at the saved state
    doc.OnCommand(cmd::kRedo);
    EXPECT_TRUE(doc.IsModified());
    ASSERT_TRUE(doc.SaveFile(dir.File("level.kld"), &error)) << error;
    doc.OnCommand(cmd::kUndo);
    EXPECT_TRUE(doc.IsModified()); // undone after the save
    doc.OnCommand(cmd::kRedo);
    EXPECT_FALSE(doc.IsModified());

    // A new change after undoing past the save: the saved state is gone for good.
    doc.OnCommand(cmd::kUndo);
    doc.OnCommand(cmd::kPlaceLight);
    EXPECT_FALSE(doc.CanRedo());
    EXPECT_EQ(doc.UndoName(), "Place Light");
    doc.OnCommand(cmd::kUndo);
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(UndoTest, TheSelectionAndTheCurrentBrushEntityAndGroupComeBack) {
    CKeldoBrush* picked = BrushAt(2);
    const int pickedId = picked->id;
    BrushAt(4)->flags |= BRUSH_SELECTED;
    doc.entities[1].eFlags |= ENTITY_SELECTED;
    doc.currentEntity = 2;
    doc.SelectGroup(1);
    Pick(picked);
    doc.OnCommand(cmd::kDeleteBrush);
    EXPECT_EQ(doc.currentBrush, &doc.scratchBrush);
    doc.currentEntity = -1;
    doc.SelectGroup(-1);
    BrushAt(3)->flags &= ~BRUSH_SELECTED; // now the brush that was fourth
    doc.entities[1].eFlags &= ~ENTITY_SELECTED;

    doc.OnCommand(cmd::kUndo);
    ASSERT_TRUE(doc.editingPlacedBrush);
    EXPECT_EQ(doc.currentBrush->id, pickedId);
    EXPECT_EQ(doc.currentBrush, BrushAt(2));
    EXPECT_TRUE(BrushAt(4)->IsSelected());
    EXPECT_TRUE(doc.entities[1].IsSelected());
    EXPECT_EQ(doc.currentEntity, 2);
    EXPECT_EQ(doc.currentGroup, 1);
}

// The world may lag behind the brushes (a placed brush moved, a brush deleted, until the next
// rebuild): undo brings back the world the level showed, not a rebuild.
TEST_F(UndoTest, AWorldLaggingBehindTheBrushesComesBackAsItWas) {
    const std::string opened = WorldText(doc.world);
    Pick(BrushAt(3));
    DragBy(96, 0);
    const std::string lagging = WorldText(doc.world);
    ASSERT_EQ(lagging, opened);
    ASSERT_NE(lagging, FreshQuickWorldText(doc));
    doc.OnCommand(cmd::kPlaceLight);
    doc.OnCommand(cmd::kUndo);
    EXPECT_EQ(WorldText(doc.world), lagging);
    doc.OnCommand(cmd::kUndo);
    EXPECT_EQ(WorldText(doc.world), opened);
}

// An Add on a lagging world cannot be taken back exactly without a copy of that world: the
// undo rebuilds from the brush list instead, and the steps before it come back exactly again
// from where the world last followed the list.
TEST_F(UndoTest, UndoingAnAddOnALaggingWorldRebuildsFromTheBrushList) {
    const std::string before = doc.SaveText();
    Pick(BrushAt(1));
    doc.OnCommand(cmd::kDeleteBrush);
    doc.OnCommand(cmd::kAddBrush);
    doc.OnCommand(cmd::kUndo);
    EXPECT_EQ(WorldText(doc.world), FreshQuickWorldText(doc));
    doc.OnCommand(cmd::kUndo);
    EXPECT_EQ(doc.SaveText(), before);
    doc.OnCommand(cmd::kRedo);
    doc.OnCommand(cmd::kRedo);
    EXPECT_EQ(doc.CountBrushes(), 12);
}

TEST_F(UndoTest, RebuildsAreUndoneToTheWorldBeforeThemAndRedoneToTheirOwn) {
    Pick(BrushAt(3));
    DragBy(96, 0);
    const std::string lagging = WorldText(doc.world);
    doc.OnCommand(cmd::kQuickBsp);
    EXPECT_EQ(doc.UndoName(), "Quick Rebuild");
    const std::string quick = WorldText(doc.world);
    ASSERT_NE(quick, lagging);
    // The lagging world is kept in the step: a quick rebuild could not make it again.
    EXPECT_GT(doc.history.LastStepBytes(), size_t{100} * sizeof(BspNode));

    prompts.bspManager = [](CBspManagerDialog& d) {
        NullProgress progress;
        d.RunRebuild(CBspManagerDialog::Rebuild::Optimal, false, progress);
        return true;
    };
    doc.OnCommand(cmd::kBspManager);
    EXPECT_EQ(doc.UndoName(), "Optimal Rebuild");
    const std::string optimal = WorldText(doc.world);
    ASSERT_NE(optimal, quick);

    doc.OnCommand(cmd::kUndo);
    EXPECT_EQ(WorldText(doc.world), quick);
    doc.OnCommand(cmd::kUndo);
    EXPECT_EQ(WorldText(doc.world), lagging);
    doc.OnCommand(cmd::kRedo);
    EXPECT_EQ(WorldText(doc.world), quick);
    doc.OnCommand(cmd::kRedo);
    EXPECT_EQ(WorldText(doc.world), optimal);
}

TEST_F(UndoTest, CommandsThatChangeNothingRecordNothing) {
    // Every dialog cancelled, nothing selected, the scratch brush current.
    for (int id :
         {cmd::kAttributes, cmd::kCube, cmd::kCylinder, cmd::kGroupEditor, cmd::kBspManager,
          cmd::kEntityEditor, cmd::kAddSelectedToGroup, cmd::kRemoveSelectedFromGroup, cmd::kCopyToCurrent,
          cmd::kDeleteBrush, cmd::kGridSettings, cmd::kUseGrid, cmd::kShowEntities})
        doc.OnCommand(id);
    doc.ResetCurrent();
    DragBy(0, 0, 0);
    EXPECT_EQ(doc.history.StepCount(), 0u);
}

// The BSP memory budget, while alive, leaves room for no new nodes beside those there are.
class NoRoomForNodes {
public:
    NoRoomForNodes() : saved_(Globals().bspMemoryBudget) {
        Globals().bspMemoryBudget = (NodeLimit::Live() + 1) * sizeof(BspNode);
    }
    ~NoRoomForNodes() { Globals().bspMemoryBudget = saved_; }

private:
    uint64_t saved_;
};

TEST_F(UndoTest, AnUndoOrRedoWhoseWorldTheBudgetRefusesLeavesTheLevelAsItWas) {
    doc.scratchBrush.placement.Translate(0, 0, 1300);
    const std::string before = doc.SaveText();
    doc.OnCommand(cmd::kSubtractBrush);
    const std::string after = doc.SaveText();
    auto expectRefused = [&](int command, const std::string& level, const std::string& message) {
        const size_t shown = prompts.messages.size();
        const bool modified = doc.IsModified();
        {
            const NoRoomForNodes tight;
            doc.OnCommand(command);
        }
        EXPECT_EQ(FirstDifference(doc.SaveText(), level), "");
        EXPECT_EQ(doc.IsModified(), modified);
        ASSERT_EQ(prompts.messages.size(), shown + 1);
        const std::string& said = prompts.messages.back();
        EXPECT_EQ(said.substr(0, message.size()), message) << said;
        EXPECT_NE(said.find("the BSP trees would need more than"), std::string::npos) << said;
        const std::string end = ". The level is as it was.";
        EXPECT_EQ(said.substr(said.size() - std::min(said.size(), end.size())), end);
    };

    // The undo's quick rebuild of the level without the brush is refused.
    expectRefused(cmd::kUndo, after, "Cannot undo Subtract Brush: brush ");
    EXPECT_EQ(doc.UndoName(), "Subtract Brush");
    EXPECT_FALSE(doc.CanRedo());
    doc.OnCommand(cmd::kUndo);
    EXPECT_EQ(doc.SaveText(), before);

    // The redo's incremental subtraction is refused.
    expectRefused(cmd::kRedo, before, "Cannot redo Subtract Brush: brush ");
    EXPECT_EQ(doc.RedoName(), "Subtract Brush");
    EXPECT_FALSE(doc.CanUndo());
    doc.OnCommand(cmd::kRedo);
    EXPECT_EQ(doc.SaveText(), after);
    EXPECT_EQ(WorldText(doc.world), FreshQuickWorldText(doc));
}

TEST_F(UndoTest, TheWorldEntitysKeysComeBack) {
    doc.worldspawn.AddPair("message", "before");
    prompts.entityEditor = [](CEntityDialog& d) {
        for (int i = 0; i < static_cast<int>(d.entityItems.size()); ++i)
            if (d.entityItems[static_cast<size_t>(i)].entity == CEntityDialog::kWorldspawn)
                d.SelectEntityItem(i);
        d.SelectPairItem(0);
        d.valueText = "after";
        d.ValueLostFocus();
        d.NewPair();
        return true;
    };
    doc.OnCommand(cmd::kEntityEditor);
    ASSERT_EQ(doc.worldspawn.GetValue("message"), "after");
    doc.OnCommand(cmd::kUndo);
    EXPECT_EQ(doc.worldspawn.keys, std::vector<std::string>{"message"});
    EXPECT_EQ(doc.worldspawn.GetValue("message"), "before");
    doc.OnCommand(cmd::kRedo);
    EXPECT_EQ(doc.worldspawn.PairCount(), 2);
    EXPECT_EQ(doc.worldspawn.GetValue("message"), "after");
}

// A step holds copies of what it changed, not of the level.
TEST_F(UndoTest, AStepHoldsWhatItChanged) {
    size_t level = 0;
    for (CKeldoBrush* b = doc.brushList; b; b = b->next)
        level += BrushBytes(*b);
    const size_t brush = BrushBytes(*BrushAt(3));
    Pick(BrushAt(3));
    DragBy(32, 0, 5);
    EXPECT_GE(doc.history.LastStepBytes(), 2 * brush);
    EXPECT_LT(doc.history.LastStepBytes(), 3 * brush);
    EXPECT_LT(doc.history.LastStepBytes(), level / 4);
    doc.OnCommand(cmd::kPlaceLight);
    EXPECT_LT(doc.history.LastStepBytes(), brush);
}

} // namespace
} // namespace keldo::test
