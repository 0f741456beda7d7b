// SPDX-License-Identifier: GPL-2.0-or-later
#include "document/EntityDialog.h"
#include "entities/ClassTable.h"

#include "document/DocumentFixture.h"

namespace keldo::test {
namespace {

class ClassnamePrompts : public DialogPrompts {
public:
    std::function<bool(CClassnameDialog&)> chooser;
    bool RunClassnameDialog(CClassnameDialog& d) override { return chooser ? chooser(d) : false; }
};

class EntityDialogTest : public DocumentTest {
protected:
    int AddEntity(const std::string& classname) {
        CEntity e;
        e.AddPair("classname", classname);
        e.AddPair("origin", "0 0 0");
        e.ReadOrigin();
        return doc.AppendEntity(e);
    }
    // The dialog as the document opens it.
    CEntityDialog Opened() {
        CEntityDialog d;
        d.document = &doc;
        d.entities = &doc.entities;
        if (doc.currentEntity != -1)
            d.currentEntity = doc.currentEntity;
        d.Open();
        return d;
    }
    static std::vector<std::string> Texts(const CEntityDialog& d) {
        std::vector<std::string> out;
        for (const auto& item : d.entityItems)
            out.push_back(item.text);
        return out;
    }
};

TEST_F(EntityDialogTest, NewLightInAnEmptyLevelIsListedSelectedAndPlacedOnClose) {
    doc.AppendGroup(CBGroup{});
    doc.currentGroup = 0;
    // The top view used last looked at editor (96, *, -40): the light goes there, at the
    // height the front view used before it showed.
    doc.NoteViewUsed(cmd::kViewFront, {500, 24, 0}, {0, 0, 1});
    doc.NoteViewUsed(cmd::kViewTop, {96.4, 0, -40}, {0, 0, 1});
    prompts.entityEditor = [](CEntityDialog& d) {
        EXPECT_EQ(Texts(d), std::vector<std::string>{"worldspawn"}); // the world's keys, none yet
        EXPECT_TRUE(d.pairItems.empty());
        EXPECT_EQ(d.currentEntity, -1);
        d.NewPair(); // needs an entity
        d.DeleteEntity();
        EXPECT_TRUE(d.entities->empty());
        d.NewLight();
        EXPECT_EQ(Texts(d), (std::vector<std::string>{"light", "worldspawn"}));
        EXPECT_EQ(d.selectedEntityItem, 0);
        // The origin shown in Quake's axes: X 96, Y -40 (editor z), Z 24 (editor y).
        EXPECT_EQ(d.pairItems, (std::vector<std::string>{"\"classname\" \"light\"", "\"light\" \"300\"",
                                                         "\"origin\" \"96 -40 24\""}));
        EXPECT_EQ(d.currentPair, 0);
        EXPECT_EQ(d.keyText, "classname");
        EXPECT_EQ(d.valueText, "light");
        // White and visible until the editor closes.
        EXPECT_EQ((*d.entities)[0].colour, kWhite);
        return true;
    };
    doc.OnCommand(cmd::kEntityEditor);
    ASSERT_EQ(doc.entities.size(), 1u);
    EXPECT_EQ(doc.currentEntity, 0);
    EXPECT_EQ(doc.entities[0].eOrigin, (Vector3{96, 24, -40}));
    EXPECT_EQ(doc.entities[0].eStyle, ENTITY_POINT);
    EXPECT_EQ(doc.entities[0].eGroup, 0);
    EXPECT_EQ(doc.entities[0].colour, kRed); // the group's, after the close
}

TEST_F(EntityDialogTest, WorldspawnItemEditsTheLevelsWorldKeys) {
    AddEntity("light");
    doc.worldspawn.AddPair("message", "Gloomliths");
    doc.worldspawn.AddPair("wad", "a.wad;b.wad");
    doc.AppendBrush(doc.scratchBrush);
    CKeldoBrush* brush = doc.brushList;
    brush->flags |= BRUSH_SELECTED;
    prompts.entityEditor = [&](CEntityDialog& d) {
        EXPECT_EQ(Texts(d), (std::vector<std::string>{"light", "worldspawn"}));
        d.SelectEntityItem(1);
        EXPECT_EQ(d.currentEntity, CEntityDialog::kWorldspawn);
        EXPECT_EQ(d.pairItems,
                  (std::vector<std::string>{"\"message\" \"Gloomliths\"", "\"wad\" \"a.wad;b.wad\""}));
        d.SelectPairItem(1);
        d.valueText = "c.wad";
        d.ValueLostFocus();
        EXPECT_TRUE(d.NewPair());
        // The world has no brushes of its own to take and cannot be deleted.
        d.AssociateSelectedBrushes();
        d.DeleteEntity();
        EXPECT_EQ(d.entities->size(), 1u);
        return true;
    };
    doc.OnCommand(cmd::kEntityEditor);
    EXPECT_EQ(doc.worldspawn.keys, (std::vector<std::string>{"message", "wad", "NewKey"}));
    EXPECT_EQ(doc.worldspawn.GetValue("wad"), "c.wad");
    EXPECT_FALSE(brush->IsEntityBrush());
    EXPECT_EQ(doc.currentEntity, -1); // the world is no entity of the level's list
}

TEST_F(EntityDialogTest, ClassnameChangeResortsAndKeepsTheSameEntity) {
    AddEntity("weapon_nailgun");
    AddEntity("info_player_start");
    AddEntity("monster_ogre");
    doc.currentEntity = 2;
    CEntityDialog d = Opened();
    EXPECT_EQ(Texts(d), (std::vector<std::string>{"info_player_start", "monster_ogre", "weapon_nailgun"}));
    // The item of entity 2, not the item at index 2.
    EXPECT_EQ(d.selectedEntityItem, 1);
    EXPECT_EQ(d.valueText, "monster_ogre");

    d.valueText = "army_dog";
    d.ValueLostFocus();
    EXPECT_EQ(Texts(d), (std::vector<std::string>{"army_dog", "info_player_start", "weapon_nailgun"}));
    EXPECT_EQ(d.currentEntity, 2);
    EXPECT_EQ(d.selectedEntityItem, 0);
    EXPECT_EQ(doc.entities[2].GetClassname(), "army_dog");

    // Another entity picked in the list shows its pairs from the first.
    d.SelectEntityItem(2);
    EXPECT_EQ(d.currentEntity, 0);
    EXPECT_EQ(d.keyText, "classname");
    EXPECT_EQ(d.valueText, "weapon_nailgun");
}

TEST_F(EntityDialogTest, PairEditsTakeEffectOnFocusLossAndOriginMovesOnClose) {
    AddEntity("info_player_start");
    prompts.entityEditor = [](CEntityDialog& d) {
        d.SelectPairItem(1);
        EXPECT_EQ(d.keyText, "origin");
        d.keyText = "Origin";
        d.KeyLostFocus();
        EXPECT_EQ(d.pairItems[1], "\"Origin\" \"0 0 0\"");
        EXPECT_EQ(d.currentPair, 1);
        // Typed in Quake's axes, kept in the editor's: Z 30 is the editor's height.
        d.valueText = "10 20 30";
        d.ValueLostFocus();
        EXPECT_EQ(d.pairItems[1], "\"Origin\" \"10 20 30\"");
        EXPECT_EQ((*d.entities)[0].values[1], "10 30 20");

        EXPECT_TRUE(d.NewPair());
        EXPECT_EQ(d.currentPair, 2);
        EXPECT_EQ(d.keyText, "NewKey");
        EXPECT_EQ(d.valueText, "NewValue");
        d.NewPair();
        d.SelectPairItem(2);
        d.DeletePair();
        EXPECT_EQ(d.pairItems.size(), 3u);
        EXPECT_EQ(d.currentPair, 0); // back to the first pair

        // A text typed with no pair selected changes nothing.
        d.SelectPairItem(-1);
        EXPECT_EQ(d.keyText, "");
        d.keyText = "lost";
        d.KeyLostFocus();
        d.DeletePair();
        EXPECT_EQ(d.pairItems.size(), 3u);
        return true;
    };
    doc.OnCommand(cmd::kEntityEditor);
    EXPECT_EQ(doc.entities[0].eOrigin, (Vector3{10, 30, 20}));
    EXPECT_EQ(doc.entities[0].keys, (std::vector<std::string>{"classname", "Origin", "NewKey"}));
}

TEST_F(EntityDialogTest, TheOriginShownIsTheOneTheMapIsWrittenWith) {
    const int e = AddEntity("info_player_start");
    doc.entities[e].SetValue("origin", "-64 128 32"); // editor axes, as a level keeps it
    doc.entities[e].AddPair("angle", "90");
    doc.entities[e].ReadOrigin();
    CEntityDialog d = Opened();
    EXPECT_EQ(d.pairItems[1], "\"origin\" \"-64 32 128\"");
    d.SelectPairItem(1);
    EXPECT_EQ(d.valueText, "-64 32 128");
    // What the export writes is what the editor showed; angle is Quake's already and stays.
    std::string map;
    doc.entities[e].WriteMapPairs(map);
    EXPECT_NE(map.find("\"origin\"\t\"-64 32 128\""), std::string::npos) << map;
    EXPECT_NE(map.find("\"angle\"\t\"90\""), std::string::npos);
    EXPECT_EQ(d.pairItems[2], "\"angle\" \"90\"");
    // A key renamed to or from "origin" keeps the numbers it shows.
    d.SelectPairItem(2);
    d.keyText = "origin2";
    d.KeyLostFocus();
    d.SelectPairItem(1);
    d.keyText = "spot";
    d.KeyLostFocus();
    EXPECT_EQ(d.pairItems[1], "\"spot\" \"-64 32 128\"");
    d.keyText = "origin";
    d.KeyLostFocus();
    EXPECT_EQ(d.pairItems[1], "\"origin\" \"-64 32 128\"");
    EXPECT_EQ(doc.entities[e].values[1], "-64 128 32");
    // Text that is not three numbers is shown and kept as it is.
    EXPECT_EQ(SwapOriginAxes("1 2"), "1 2");
    EXPECT_EQ(SwapOriginAxes("1 two 3"), "1 two 3");
    EXPECT_EQ(SwapOriginAxes(" 1.5  -2 3e2"), "1.5 3e2 -2");
}

TEST_F(EntityDialogTest, DeleteEntityRenumbersAssociationsAndEmptiesTheEditor) {
    AddEntity("func_door");
    AddEntity("func_wall");
    AddEntity("func_plat");
    CKeldoBrush* ofOne = Place(0, 0, 0);
    CKeldoBrush* ofTwo = Place(256, 0, 0);
    ofOne->flags |= BRUSH_ENTITY;
    ofOne->entity = 1;
    ofTwo->flags |= BRUSH_ENTITY;
    ofTwo->entity = 2;
    doc.currentEntity = 1;
    CEntityDialog d = Opened();
    d.DeleteEntity();
    EXPECT_EQ(d.currentEntity, 0);
    EXPECT_EQ(Texts(d), (std::vector<std::string>{"func_door", "func_plat"}));
    EXPECT_FALSE(ofOne->IsEntityBrush());
    EXPECT_TRUE(ofTwo->IsEntityBrush());
    EXPECT_EQ(ofTwo->entity, 1);

    d.DeleteEntity();
    d.DeleteEntity();
    EXPECT_EQ(d.currentEntity, -1);
    EXPECT_TRUE(d.entityItems.empty());
    EXPECT_TRUE(d.pairItems.empty());
    EXPECT_EQ(d.currentPair, -1);
    EXPECT_FALSE(ofTwo->IsEntityBrush());
}

TEST_F(EntityDialogTest, AssociationButtons) {
    doc.AppendGroup(CBGroup{});
    doc.groups[0].gCol = kBlue;
    const int door = AddEntity("func_door");
    CKeldoBrush* a = Place(0, 0, 0);
    CKeldoBrush* b = Place(256, 0, 0);
    CKeldoBrush* other = Place(512, 0, 0);
    doc.entities[door].eGroup = 0;
    a->flags |= BRUSH_SELECTED;
    b->flags |= BRUSH_SELECTED;
    CEntityDialog d = Opened();

    d.AssociateSelectedBrushes();
    for (CKeldoBrush* x : {a, b}) {
        EXPECT_FALSE(x->IsSelected());
        EXPECT_TRUE(x->IsEntityBrush());
        EXPECT_EQ(x->entity, door);
        EXPECT_EQ(x->group, 0);
        EXPECT_EQ(x->colour, kBlue);
    }
    EXPECT_FALSE(other->IsEntityBrush());

    d.DisassociateBrushes();
    EXPECT_FALSE(a->IsEntityBrush());
    EXPECT_FALSE(b->IsEntityBrush());

    // The brush group: needs a current group, and gives the entity that group.
    doc.AppendGroup(CBGroup{});
    other->group = 1;
    d.AssociateBrushGroup();
    EXPECT_FALSE(other->IsEntityBrush());
    doc.currentGroup = 1;
    d.AssociateBrushGroup();
    EXPECT_TRUE(other->IsEntityBrush());
    EXPECT_EQ(other->entity, door);
    EXPECT_EQ(doc.entities[door].eGroup, 1);
    EXPECT_FALSE(a->IsEntityBrush());
}

TEST_F(EntityDialogTest, NewEntityTakesTheClassChosenLast) {
    ClassnamePrompts chooserPrompts;
    doc.SetPrompts(&chooserPrompts);
    CEntityDialog d = Opened();
    d.NewEntity(chooserPrompts); // chooser closed with nothing selected
    EXPECT_TRUE(doc.entities.empty());

    // The built-in table: classes with an origin are point classes, the rest solid.
    auto chooseDoor = [](CClassnameDialog& c) {
        EXPECT_EQ(c.pointItems.size() + c.solidItems.size(), 71u);
        EXPECT_EQ(c.pointItems.front().text, "air_bubbles");
        EXPECT_EQ(c.pointItems.back().text, "weapon_supershotgun");
        EXPECT_EQ(c.solidItems.front().text, "func_button");
        for (size_t i = 0; i < c.solidItems.size(); ++i)
            if (c.solidItems[i].text == "func_door")
                c.SelectSolidItem(static_cast<int>(i));
        c.SelectSolidItem(-1); // the class selected last stays the result
        EXPECT_EQ(c.Description(), "");
        return false; // Escape
    };
    chooserPrompts.chooser = chooseDoor;
    // A solid class is made from brushes: with none selected, a message and nothing made.
    d.NewEntity(chooserPrompts);
    EXPECT_TRUE(doc.entities.empty());
    ASSERT_EQ(chooserPrompts.messages.size(), 1u);
    EXPECT_EQ(chooserPrompts.messages[0],
              "A func_door is made from brushes: select them, then make the entity.");

    CKeldoBrush* door = Place(64, 0, 0);
    CKeldoBrush* wall = Place(0, 0, 0);
    door->flags |= BRUSH_SELECTED;
    d.NewEntity(chooserPrompts);
    ASSERT_EQ(doc.entities.size(), 1u);
    EXPECT_EQ(doc.entities[0].GetClassname(), "func_door");
    EXPECT_EQ(doc.entities[0].eStyle, ENTITY_NO_ORIGIN);
    EXPECT_EQ(doc.entities[0].PairCount(), 5);
    EXPECT_EQ(d.currentEntity, 0);
    EXPECT_EQ(d.selectedEntityItem, 0);
    EXPECT_TRUE(door->IsEntityBrush());
    EXPECT_EQ(door->entity, 0);
    EXPECT_FALSE(door->IsSelected());
    EXPECT_FALSE(wall->IsEntityBrush());

    // A point class with brushes selected is still only a point.
    wall->flags |= BRUSH_SELECTED;
    chooserPrompts.chooser = [](CClassnameDialog& c) {
        EXPECT_EQ(c.solidNote, "Made from the selected brush.");
        c.SelectPointItem(0);
        return true;
    };
    d.NewEntity(chooserPrompts);
    ASSERT_EQ(doc.entities.size(), 2u);
    EXPECT_EQ(doc.entities[1].GetClassname(), "air_bubbles");
    EXPECT_EQ(doc.entities[1].eStyle, ENTITY_POINT);
    EXPECT_FALSE(wall->IsEntityBrush());
}

TEST_F(EntityDialogTest, AnIndexNamingNoEntityShowsNoPairsAndChangesNothing) {
    AddEntity("light");
    CEntityDialog d;
    d.document = &doc;
    d.entities = &doc.entities;
    d.currentEntity = 7; // a current entity read from a file
    d.Open();
    EXPECT_EQ(d.selectedEntityItem, -1);
    EXPECT_TRUE(d.pairItems.empty());
    EXPECT_FALSE(d.NewPair());
    d.DeleteEntity();
    d.AssociateSelectedBrushes();
    EXPECT_EQ(doc.entities.size(), 1u);
    EXPECT_EQ(doc.entities[0].PairCount(), 2);
}

} // namespace
} // namespace keldo::test
