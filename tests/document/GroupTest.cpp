// SPDX-License-Identifier: GPL-2.0-or-later
#include "DocumentFixture.h"

#include "document/CommandIds.h"
#include "archive/TextArchive.h"

namespace keldo::test {
namespace {

// These tests drive group commands through the document and read the outcome from its brushes,
// entities and group list. The group dialog is played by a callback in prompts, which runs inside
// OnCommand, so what it sees is the state halfway through a command. A brush or entity holds its
// group as an index into doc.groups, with -1 for none, and doc.currentGroup uses the same index.
// The last tests leave the document out and check the dialog's edits and the text form of a group
// record.
TEST_F(DocumentTest, CreateGroupTakesTheSelectionAndOpensTheDialog) {
    CKeldoBrush* a = Place(0, 0, 0);
    CKeldoBrush* b = Place(256, 0, 0);
    CKeldoBrush* other = Place(512, 0, 0);
    a->flags |= BRUSH_SELECTED;
    b->flags |= BRUSH_SELECTED;
    const int e = AddPointEntity(0, 0, 0);
    doc.entities[e].eFlags |= ENTITY_SELECTED;
    std::vector<CGroupDialog::GroupItem> shown;
    // The dialog answers -1 or an index, so -2 can only survive if the callback never ran.
    int shownSelection = -2;
    prompts.groupDialog = [&](CGroupDialog& d) {
        shown = d.groupItems;
        shownSelection = d.selectedItem;
        EXPECT_EQ(d.name, "Unnamed Group");
        EXPECT_EQ(d.brushItems.size(), 2u);
        return true;
    };
    ASSERT_TRUE(doc.UpdateCommand(cmd::kCreateGroup).enabled);
    doc.OnCommand(cmd::kCreateGroup);

    ASSERT_EQ(doc.groups.size(), 1u);
    EXPECT_EQ(doc.currentGroup, 0);
    EXPECT_EQ(a->group, 0);
    EXPECT_EQ(b->group, 0);
    EXPECT_EQ(other->group, -1);
    EXPECT_EQ(doc.entities[e].eGroup, 0);
    EXPECT_FALSE(doc.AnySelected());
    EXPECT_EQ(a->colour, kRed);
    EXPECT_EQ(b->colour, kRed);
    EXPECT_EQ(other->colour, kWhite);
    EXPECT_EQ(doc.entities[e].colour, kRed);
    // No brush carried the new index yet, so the centre (and the new pivots) are the origin.
    EXPECT_EQ(doc.groups[0].centre, Vector3{});
    EXPECT_EQ(a->position[GROUP_TRANSFORM], Vector3{});
    EXPECT_EQ(prompts.groupDialogRuns, 1);
    // The list was copied out of the callback, so this is the dialog as the user first met it: the
    // new group is already in it and selected.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "Unnamed Group [X]");
    EXPECT_EQ(shownSelection, 0);
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(DocumentTest, AddAndRemoveSelectedFromGroup) {
    doc.AppendGroup(CBGroup{});
    doc.groups[0].centre = {10, 20, 30};
    doc.groups[0].gCol = kBlue;
    CKeldoBrush* b = Place(0, 0, 0);
    b->flags |= BRUSH_SELECTED;
    doc.currentGroup = 0;
    doc.OnCommand(cmd::kAddSelectedToGroup);
    EXPECT_EQ(b->group, 0);
    EXPECT_EQ(b->colour, kBlue);
    // A brush that joins takes the group's centre as its pivot for group transforms.
    EXPECT_EQ(b->position[GROUP_TRANSFORM], (Vector3{10, 20, 30}));
    EXPECT_FALSE(b->IsSelected());

    // Adding cleared the selection, so the brush must be selected again before it can be removed.
    b->flags |= BRUSH_SELECTED;
    doc.OnCommand(cmd::kRemoveSelectedFromGroup);
    EXPECT_EQ(b->group, -1);
    EXPECT_EQ(b->colour, kWhite);
    // Leaving by the remove command puts the pivot at 128 on each axis, while leaving by way of an
    // add with no current group, below, puts it at the origin.
    EXPECT_EQ(b->position[GROUP_TRANSFORM], (Vector3{128, 128, 128}));

    // No current group: the selection leaves its groups, with the pivot at the origin.
    b->group = 0;
    b->flags |= BRUSH_SELECTED;
    doc.currentGroup = -1;
    doc.OnCommand(cmd::kAddSelectedToGroup);
    EXPECT_EQ(b->group, -1);
    EXPECT_EQ(b->position[GROUP_TRANSFORM], Vector3{});
}

TEST_F(DocumentTest, GroupEditorResultBecomesTheCurrentGroup) {
    // No groups: empty lists, and the result clears the current group.
    prompts.groupDialog = [](CGroupDialog& d) {
        EXPECT_TRUE(d.groupItems.empty());
        EXPECT_EQ(d.selectedItem, -1);
        return false;
    };
    // An index past the end of the empty list: the command must replace it with the dialog's -1,
    // even though the callback answers false.
    doc.currentGroup = 3;
    doc.OnCommand(cmd::kGroupEditor);
    EXPECT_EQ(doc.currentGroup, -1);

    CBGroup g;
    g.gName = "walls";
    doc.AppendGroup(g);
    g.gName = "Floor";
    doc.AppendGroup(g);
    prompts.groupDialog = [](CGroupDialog& d) {
        EXPECT_EQ(d.groupItems[0].text, "Floor [X]"); // sorted
        // List positions are not group indices. "Floor" was appended second but sorts first, so
        // item 1 is "walls", which is group 0, and that is the index expected below.
        d.SelectItem(1);
        return false;
    };
    doc.OnCommand(cmd::kGroupEditor);
    EXPECT_EQ(doc.currentGroup, 0);
}

// The dialog works on the caller's vector. Moving to another item stores the fields of the group
// being left, and Cancel drops only the fields still on show.
TEST(GroupDialog, EditsSurviveASelectionChangeAndCancel) {
    std::vector<CBGroup> groups(2);
    groups[0].gName = "a";
    groups[1].gName = "b";
    CGroupDialog d(groups, nullptr, 0);
    d.Open();
    ASSERT_EQ(d.selectedItem, 0);
    d.name = "renamed";
    d.colour = kBlue;
    d.SelectItem(1); // stores group 0, shows group 1
    EXPECT_EQ(d.Result(), 1);
    EXPECT_EQ(d.name, "b");
    d.name = "not kept";
    d.Cancel();
    EXPECT_EQ(groups[0].gName, "renamed");
    EXPECT_EQ(groups[0].gCol, kBlue);
    EXPECT_EQ(groups[1].gName, "b");
}

TEST_F(DocumentTest, DoubleClickHidesAGroupInTheVisibleGroupsMode) {
    doc.AppendGroup(CBGroup{});
    CKeldoBrush* b = Place(0, 0, 0);
    b->group = 0;
    doc.currentGroup = 0;
    doc.OnCommand(cmd::kShowVisibleGroups);
    // The brush has to be visible first, or the check after the double click would prove nothing.
    ASSERT_TRUE(b->IsVisible());
    prompts.groupDialog = [](CGroupDialog& d) {
        d.DoubleClickGroup();
        // The mark in the list follows gVis: [X] for a shown group, [ ] for a hidden one.
        EXPECT_EQ(d.groupItems[0].text, "Unnamed Group [ ]");
        return true;
    };
    doc.OnCommand(cmd::kGroupEditor);
    EXPECT_EQ(doc.groups[0].gVis, 0);
    EXPECT_FALSE(b->IsVisible());
}

TEST_F(DocumentTest, GroupBarChoiceDoesNotMarkTheLevel) {
    doc.AppendGroup(CBGroup{});
    CKeldoBrush* b = Place(0, 0, 0);
    b->group = 0;
    doc.OnCommand(cmd::kShowCurrentGroup);
    // The setup may have marked the level, so the flag is cleared to measure SelectGroup alone.
    doc.SetModifiedFlag(false);
    const int fills = host.groupBarFills;
    doc.SelectGroup(0);
    EXPECT_EQ(doc.currentGroup, 0);
    EXPECT_TRUE(b->IsVisible());
    EXPECT_GT(host.groupBarFills, fills);
    EXPECT_FALSE(doc.IsModified());
    // With one group only index 0 exists; an index out of range clears the choice instead of being
    // kept.
    doc.SelectGroup(5); // no such group
    EXPECT_EQ(doc.currentGroup, -1);
}

TEST(GroupRecord, RoundTripsEmptyNamesAndSignedColours) {
    CBGroup g;
    g.gName = "";
    g.gVis = 0;
    g.gCol = 0xFF0000;
    g.centre = {1, 2, 3};
    TextArchive out = TextArchive::ForWriting();
    g.Write(out);
    // The centre is not part of the text, which is why the record read back below has 128 on each
    // axis and not 1, 2, 3. The empty name still leaves the space after its key.
    EXPECT_EQ(out.Output(), "CBGroup\r\ngVis 0\r\ngName \r\ngCol 16711680\r\nEnd CBGroup\r\n");
    TextArchive in = TextArchive::FromText(out.Output());
    CBGroup back;
    // A name that differs from the expected one shows that an empty value in the text overwrites
    // what was there.
    back.gName = "old";
    back.Read(in);
    EXPECT_EQ(back.gName, "");
    EXPECT_EQ(back.gVis, 0);
    EXPECT_EQ(back.gCol, kBlue);
    EXPECT_EQ(back.centre, (Vector3{128, 128, 128}));
    EXPECT_EQ(in.RemainingLines(), 0u);

    CBGroup high;
    // Colours are written as signed 32-bit numbers, so all bits set comes out as -1.
    high.gCol = 0xFFFFFFFF;
    TextArchive h = TextArchive::ForWriting();
    high.Write(h);
    EXPECT_NE(h.Output().find("gCol -1\r\n"), std::string::npos);
}

TEST(GroupRecord, NoHeaderBeforeTheEndKeepsTheDefaults) {
    TextArchive in = TextArchive::FromText("End CBGroup\r\nCBGroup\r\ngName x\r\n");
    CBGroup g;
    g.Read(in);
    EXPECT_EQ(g.gName, "Unnamed Group");
    EXPECT_EQ(in.Position(), 0u);
}

} // namespace
} // namespace keldo::test
