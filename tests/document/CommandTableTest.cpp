// SPDX-License-Identifier: GPL-2.0-or-later
#include "DocumentFixture.h"

#include "document/BrushAttributesDialog.h"
#include "document/CommandIds.h"

namespace keldo::test {
namespace {

// Runs the document's commands by id against a test document and compares the outcome with tables:
// what is enabled and checked on a new level, how that shifts with the state, and which commands
// mark the level modified or ask for a redraw. Recorded prompts and host messages then show what
// the file dialogs were given and what a finished export reported. The last tests drive the brush
// attributes dialog, which holds its own values until they are applied to a brush.
TEST_F(DocumentTest, EveryCommandAnswersItsRuleOnANewLevel) {
    struct Case {
        int id;
        bool enabled;
        bool checked;
    };
    const Case cases[] = {
        {cmd::kAttributes, true, false},
        {cmd::kAddBrush, true, false},
        {cmd::kSubtractBrush, true, false},
        {cmd::kCube, true, false},
        {cmd::kSpheroid, true, false},
        {cmd::kCylinder, true, false},
        {cmd::kStaircase, true, false},
        {cmd::kExport3dm, true, false},
        {cmd::kExportObj, true, false},
        {cmd::kExportMap, true, false},
        {cmd::kImportMap, true, false},
        {cmd::kMapSettings, true, false},
        {cmd::kUseGrid, true, false},
        {cmd::kGridSettings, true, false},
        {cmd::kUndo, false, false},
        {cmd::kRedo, false, false},
        {cmd::kBspManager, true, false},
        {cmd::kQuickBsp, true, false},
        {cmd::kEntityEditor, true, false},
        {cmd::kPlaceLight, true, false},
        {cmd::kCopyEntity, false, false},
        {cmd::kShowEntities, true, true},
        {cmd::kShowEntityBrushes, true, true},
        {cmd::kAddSelectedToGroup, false, false},
        {cmd::kCreateGroup, false, false},
        {cmd::kGroupEditor, true, false},
        {cmd::kRemoveSelectedFromGroup, false, false},
        {cmd::kShowAll, true, true},
        {cmd::kShowVisibleGroups, true, false},
        {cmd::kShowCurrentGroup, true, false},
        {cmd::kSelectBrush, true, false},
        {cmd::kDeleteBrush, false, false},
        {cmd::kNextBrush, false, false},
        {cmd::kPreviousBrush, false, false},
        {cmd::kCopyToCurrent, false, false},
        {cmd::kGroupMovementMode, true, false},
        {cmd::kCut, false, false},
        {cmd::kCopy, false, false},
        {cmd::kPaste, false, false},
        {cmd::kTextures, false, false},
        {cmd::kHideNonLights, false, false},
    };
    // The size check catches a command added to the document's table without a row here; the
    // lookup below catches a row whose id the table does not have.
    EXPECT_EQ(DocumentCommands().size(), std::size(cases));
    for (const Case& c : cases) {
        ASSERT_NE(FindDocumentCommand(c.id), nullptr) << c.id;
        EXPECT_EQ(doc.UpdateCommand(c.id), (CommandState{c.enabled, c.checked})) << c.id;
    }
    // Commands of the views are not the document's.
    EXPECT_FALSE(doc.OnCommand(cmd::kViewTop));
    EXPECT_FALSE(doc.OnCommand(cmd::kModeScale));
}

TEST_F(DocumentTest, ChecksAndEnablesFollowTheState) {
    Place(0, 0, 0);
    doc.OnCommand(cmd::kUseGrid);
    doc.OnCommand(cmd::kSelectBrush);
    // With no current group the mode is still switched on, as its check mark below shows; the
    // message just tells the user that a group has to be chosen.
    doc.OnCommand(cmd::kGroupMovementMode);
    // The G key's toggle says what it did.
    EXPECT_EQ(host.messages.back(), "Group movement on, but no group is current: choose one in the group bar");
    // Copy Entity is off on a new level and on once this light exists. The light is also the step
    // that Undo and Redo name further down.
    doc.OnCommand(cmd::kPlaceLight);
    // The flag is set by hand so that the group commands find a selected brush without going
    // through a pick.
    doc.brushList->flags |= BRUSH_SELECTED;
    for (int id : {cmd::kUseGrid, cmd::kSelectBrush, cmd::kGroupMovementMode})
        EXPECT_TRUE(doc.UpdateCommand(id).checked) << id;
    for (int id :
         {cmd::kCopyEntity, cmd::kAddSelectedToGroup, cmd::kCreateGroup, cmd::kRemoveSelectedFromGroup})
        EXPECT_TRUE(doc.UpdateCommand(id).enabled) << id;
    // The pick comes after the light, yet Undo still names the light below: picking a brush adds
    // no step to the history.
    ASSERT_TRUE(doc.PickBrush({0, 0, 0}, cmd::kViewTop));
    for (int id : {cmd::kDeleteBrush, cmd::kNextBrush, cmd::kPreviousBrush, cmd::kCopyToCurrent})
        EXPECT_TRUE(doc.UpdateCommand(id).enabled) << id;
    // Undo follows the history: the light was the last change.
    EXPECT_TRUE(doc.UpdateCommand(cmd::kUndo).enabled);
    EXPECT_EQ(doc.UndoName(), "Place Light");
    EXPECT_FALSE(doc.UpdateCommand(cmd::kRedo).enabled);
    doc.OnCommand(cmd::kUndo);
    EXPECT_TRUE(doc.UpdateCommand(cmd::kRedo).enabled);
    EXPECT_EQ(doc.RedoName(), "Place Light");
    // The last grid report to the host still holds the default spacing of 64 and the snap that
    // kUseGrid turned on; undoing the light did not change it.
    EXPECT_EQ(host.gridPanes.back(), (std::pair<int, bool>{64, true}));
}

TEST_F(DocumentTest, ModifiedFlagAndRedrawFollowTheTable) {
    struct Case {
        int id;
        bool modifies;
        bool redraws;
    };
    // The rows run in order on one document, so a later command works on whatever the earlier ones
    // left behind.
    const Case cases[] = {
        {cmd::kAttributes, true, true},         {cmd::kCube, true, true},
        {cmd::kSpheroid, true, true},           {cmd::kCylinder, true, true},
        {cmd::kStaircase, true, true},          {cmd::kUseGrid, false, true},
        {cmd::kGridSettings, false, true},      {cmd::kBspManager, true, true},
        {cmd::kQuickBsp, true, true},           {cmd::kShowEntities, false, true},
        {cmd::kShowVisibleGroups, false, true}, {cmd::kGroupEditor, true, true},
        {cmd::kSelectBrush, false, false},      {cmd::kGroupMovementMode, false, false},
        {cmd::kExport3dm, false, false},        {cmd::kMapSettings, false, false},
        {cmd::kPlaceLight, true, true},         {cmd::kAddBrush, true, true},
    };
    for (const Case& c : cases) {
        // Both records are cleared before each command, or a change made by one row would count
        // for the next.
        doc.SetModifiedFlag(false);
        host.redraws = 0;
        ASSERT_TRUE(doc.OnCommand(c.id));
        EXPECT_EQ(doc.IsModified(), c.modifies) << c.id;
        // Whether a redraw was asked for is what counts here, not how many times.
        EXPECT_EQ(host.redraws > 0, c.redraws) << c.id;
    }
    // Disabled commands do nothing.
    doc.SetModifiedFlag(false);
    // True means that the id belongs to the document, not that something ran. The view commands in
    // the first test return false instead.
    EXPECT_TRUE(doc.OnCommand(cmd::kDeleteBrush));
    EXPECT_TRUE(doc.OnCommand(cmd::kCut));
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(DocumentTest, FileDialogsOfTheExports) {
    // The folder has a dot in its name on purpose. The suggested name must lose just the .kld
    // ending: cutting at the first dot would give /levels/e1 instead of /levels/e1.m1/start.
    doc.pathName = "/levels/e1.m1/start.kld";
    doc.OnCommand(cmd::kExportMap);
    doc.OnCommand(cmd::kExport3dm);
    doc.OnCommand(cmd::kImportMap);
    doc.OnCommand(cmd::kExportObj);
    // No file names were queued, so the dialogs are cancelled. They are recorded in the order of
    // the calls: 0 is the MAP export, 1 the 3DM export, 2 the MAP import and 3 the OBJ export.
    ASSERT_EQ(prompts.fileDialogs.size(), 4u);
    // Titled for what they do, each with its files' filter and extension.
    EXPECT_EQ(prompts.fileDialogs[0].title, "Export to Quake MAP");
    EXPECT_EQ(prompts.fileDialogs[0].defaultExtension, "map");
    EXPECT_EQ(prompts.fileDialogs[0].filter, "Quake Map Files (*.map)|*.map;*.MAP|All Files (*.*)|*.*||");
    EXPECT_EQ(prompts.fileDialogs[3].title, "Export to OBJ");
    EXPECT_EQ(prompts.fileDialogs[3].defaultExtension, "obj");
    EXPECT_EQ(prompts.fileDialogs[3].initialName, "/levels/e1.m1/start");
    EXPECT_EQ(prompts.fileDialogs[0].initialName, "/levels/e1.m1/start");
    EXPECT_TRUE(prompts.fileDialogs[0].overwritePrompt);
    EXPECT_EQ(prompts.fileDialogs[1].title, "Export to 3DM");
    EXPECT_EQ(prompts.fileDialogs[1].defaultExtension, "3dm");
    EXPECT_EQ(prompts.fileDialogs[1].filter, "3DM Files (*.3dm)|*.3dm;*.3DM|All Files (*.*)|*.*||");
    EXPECT_EQ(prompts.fileDialogs[2].title, "Import from Quake MAP");
    EXPECT_EQ(prompts.fileDialogs[2].filter, prompts.fileDialogs[0].filter);
    EXPECT_TRUE(prompts.fileDialogs[2].hideReadOnly);
    EXPECT_TRUE(prompts.messages.empty()); // cancelled: nothing happened
    EXPECT_TRUE(host.messages.empty());
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(DocumentTest, AFinishedExportSaysWhatItWrote) {
    const std::string dir = ::testing::TempDir();
    Place(0, 0, 0);
    Place(256, 0, 0);
    doc.OnPlaceLight();
    // A queued name is the answer the next save dialog gives; without one the export would be
    // cancelled, as in the test above.
    prompts.saveFiles.push_back(dir + "exported.map");
    doc.OnCommand(cmd::kExportMap);
    ASSERT_EQ(host.messages.size(), 1u);
    // The comparison stops at the opening bracket, so what the message adds after the file name is
    // left open.
    const std::string said = "Exported 2 brushes and 1 entity to " + dir + "exported.map (";
    EXPECT_EQ(host.messages[0].substr(0, said.size()), said);
    prompts.saveFiles.push_back(dir + "exported.3dm");
    doc.OnCommand(cmd::kExport3dm);
    // The 3DM export counts polygons rather than brushes: two boxes of six faces make 12.
    const std::string said3dm = "Exported 12 polygons to " + dir + "exported.3dm (";
    EXPECT_EQ(host.messages.back().substr(0, said3dm.size()), said3dm);
    EXPECT_TRUE(prompts.messages.empty());
}

// Hands the dialog to a function of the test in place of a window. The function must be set before
// the command runs, as calling an empty std::function throws; returning true stands for OK and
// false for Cancel.
class AttributesPrompts : public DialogPrompts {
public:
    std::function<bool(CBrushAttributesDialog&)> run;
    bool RunAttributesDialog(CBrushAttributesDialog& d) override { return run(d); }
};

TEST(BrushAttributes, ShowsDegreesAndAppliesUnits) {
    CKeldoBrush brush;
    // Brush angles are kept in units of 8192 to the full turn, so 2048 * 360 / 8192 shows as 90
    // degrees.
    brush.rotation[0] = brush.liveRotation[0] = {2048, 0, 0};
    CBrushAttributesDialog d(brush);
    EXPECT_EQ(d.rotationDegrees, (Vector3{90, 0, 0}));
    // Back in brush units, 45 degrees is 45 * 8192 / 360 = 1024 and 15 degrees is 341.33. The
    // check below is exact, so a conversion that rounds differently in the last digit fails it.
    d.rotationDegrees = {45, 15, 0};
    d.position = {100, 0, 0};
    // A scale of 0 is taken as it is, not replaced by a default.
    d.scale = {0, 1, 1};
    d.name = "metal";
    d.Apply(brush);
    EXPECT_EQ(brush.rotation[0].x, 1024);
    EXPECT_EQ(brush.rotation[0].y, 341.33333333333337);
    EXPECT_EQ(brush.liveRotation[0], brush.rotation[0]);
    EXPECT_EQ(brush.position[0], (Vector3{100, 0, 0}));
    EXPECT_EQ(brush.livePosition[0], (Vector3{100, 0, 0}));
    // Apply also renews the placement matrix, whose last column holds the position.
    EXPECT_EQ(brush.placement.m[0][3], 100);
    EXPECT_EQ(brush.scale[0].x, 0);
    EXPECT_EQ(brush.name, "metal");
}

TEST_F(DocumentTest, AttributesResetAllThenCancelLeavesTheBrush) {
    AttributesPrompts ap;
    doc.SetPrompts(&ap);
    doc.scratchBrush.scale[0] = {2, 2, 2};
    // ResetAll works on the dialog's own values, so after a Cancel the brush must still have its
    // scale of 2.
    ap.run = [](CBrushAttributesDialog& d) {
        d.ResetAll();
        EXPECT_EQ(d.scale, (Vector3{1, 1, 1}));
        return false;
    };
    doc.OnCommand(cmd::kAttributes);
    EXPECT_EQ(doc.scratchBrush.scale[0], (Vector3{2, 2, 2}));
    ap.run = [](CBrushAttributesDialog& d) {
        d.position = {0, 32, 0};
        return true;
    };
    doc.OnCommand(cmd::kAttributes);
    doc.scratchBrush.UpdateWorld();
    // With the scale of 2 still in force the box reaches 128 above its position, so moving it to y
    // 32 puts its top at 160.
    EXPECT_EQ(doc.scratchBrush.boundsMax.y, 32 + 128);
}

} // namespace
} // namespace keldo::test
