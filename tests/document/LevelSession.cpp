// SPDX-License-Identifier: GPL-2.0-or-later
#include "LevelSession.h"

#include "exchange/MapFile.h"
#include "settings/GlobalSettings.h"

#include <gtest/gtest.h>

namespace keldo::test {

namespace {

// The session plays a user by drawing one of 29 cases at a time and running it on a sample level.
// All draws come from one seeded generator, which picks the command, its values and what the
// dialog callbacks do. Changes to the document go through Command, which calls the hook first,
// while picking and selecting are done directly and count as context. The constructor also writes
// a small map file for the import command to read.
const char* const kTextures[] = {"tech05_1", "*water0", "sky4", "brick01", "metal2"};

} // namespace

// The host and the prompts are declared before the document in the class, so they are destroyed
// after it and its pointers to them hold for its whole life.
LevelSession::LevelSession(unsigned seed) : rng_(seed), doc_(OpenSampleLevel()) {
    oldMask_ = Globals().activeAxisMask;
    // The mask is global and limits which axes a drag acts on. All three are switched on here, and
    // the destructor restores the old mask.
    Globals().activeAxisMask = kAxisX | kAxisY | kAxisZ;
    doc_->SetHost(&host_);
    doc_->SetPrompts(&prompts_);

    // A small map to import: two boxes, one of them a door, and a light, as the export writes them.
    mapPath_ = dir_.File("import.map");
    CKELDODoc source;
    source.OnAddBrush();
    // Moves the scratch brush 256 along x, so the second box is not placed on top of the first.
    source.scratchBrush.placement.Translate(256, 0, 0);
    source.OnAddBrush();
    CEntity door;
    door.AddPair("classname", "func_door");
    source.AppendEntity(door);
    source.LastBrush()->flags |= BRUSH_ENTITY;
    // The door is the first entity appended, so its index is 0. The last brush, the second box, is
    // tied to it by this index together with the flag.
    source.LastBrush()->entity = 0;
    CEntity light;
    light.AddPair("classname", "light");
    light.AddPair("origin", "32 48 64");
    // The origin pair is only text until this call turns it into the entity's position.
    light.ReadOrigin();
    source.AppendEntity(light);
    std::string error;
    EXPECT_TRUE(ExportMap(source, mapPath_, &error)) << error;
}

LevelSession::~LevelSession() {
    Globals().activeAxisMask = oldMask_;
}

void LevelSession::PickPlacedBrush() {
    const int n = doc_->CountBrushes();
    if (n == 0)
        return;
    CKeldoBrush* b = doc_->brushList;
    // Takes 0 to n - 1 steps from the head: with three brushes a draw of 2 ends on the third, and
    // the walk never runs off the list.
    for (int i = Uniform(0, n - 1); i > 0; --i)
        b = b->next;
    doc_->currentBrush = b;
    // This flag must agree with currentBrush. The last case of Step sets both back to the scratch
    // brush.
    doc_->editingPlacedBrush = 1;
}

void LevelSession::PickEntity() {
    const int n = static_cast<int>(doc_->entities.size());
    // The draw includes -1, so commands are also tried with no current entity. An empty list
    // allows nothing else.
    doc_->currentEntity = n > 0 ? Uniform(-1, n - 1) : -1;
}

// A drag as the views make one: a few steps, then the ends of the button release.
void LevelSession::Drag() {
    // The kind is drawn once for the whole drag, because its steps and the calls that end it must
    // belong together.
    const int kind = Uniform(0, 3);
    const int steps = Uniform(1, 4);
    for (int i = 0; i < steps; ++i) {
        // Three separate initialisers are evaluated left to right, so a seed gives the same a, b
        // and c each time.
        const double a = Uniform(-40, 40), b = Uniform(-40, 40), c = Uniform(-40, 40);
        switch (kind) {
        case 0:
            doc_->MoveStep(a, b, c);
            break;
        case 1:
            doc_->RotateStep(10 * a, 10 * b, 0);
            break;
        case 2:
            // Scale and shear steps are cut to a quarter, at most 10 either way, where a move step
            // may reach 40.
            doc_->ScaleStep(a / 4, b / 4, c / 4);
            break;
        default:
            doc_->ShearStep(a / 4, 0, c / 4);
            break;
        }
    }
    // The steps belong to one drag, which is closed once, after the last of them. A move and a
    // turn share the same three closing calls.
    switch (kind) {
    case 0:
    case 1:
        doc_->EndMove();
        doc_->EndRotate();
        doc_->EndEntityMove();
        break;
    case 2:
        doc_->EndScale();
        break;
    default:
        doc_->EndShear();
        break;
    }
}

void LevelSession::EditEntities(CEntityDialog& d) {
    // The test for an empty list is needed because a draw from 0 to -1 is not a valid range.
    if (!d.entityItems.empty())
        d.SelectEntityItem(Uniform(0, static_cast<int>(d.entityItems.size()) - 1));
    switch (Uniform(0, 4)) {
    case 0:
        if (!d.pairItems.empty()) {
            // The pair must be selected before its value is typed, and the text set before the
            // focus leaves, since that is when the dialog takes it over.
            d.SelectPairItem(Uniform(0, static_cast<int>(d.pairItems.size()) - 1));
            d.valueText = "value " + std::to_string(Uniform(0, 999));
            d.ValueLostFocus();
        }
        break;
    case 1:
        d.NewPair();
        break;
    case 2:
        d.AssociateSelectedBrushes();
        break;
    case 3:
        d.NewLight();
        break;
    default:
        d.DeleteEntity();
        break;
    }
}

void LevelSession::EditGroups(CGroupDialog& d) {
    if (d.groupItems.empty())
        return;
    d.SelectItem(Uniform(0, static_cast<int>(d.groupItems.size()) - 1));
    switch (Uniform(0, 2)) {
    case 0:
        d.name = "Group " + std::to_string(Uniform(0, 99));
        break;
    case 1:
        // Any 24-bit colour, with the top byte left at zero.
        d.colour = static_cast<Colour>(Uniform(0, 0xFFFFFF));
        break;
    default:
        d.DoubleClickGroup();
        break;
    }
}

// Cases that share a body make a command more frequent: a drag has 3 chances in 29, a subtraction
// 1. The picks in cases 8, 9, 20 and the default do not call the hook.
std::string LevelSession::Step() {
    switch (Uniform(0, 28)) {
    case 0:
    case 1:
        Command([&] { doc_->OnCommand(cmd::kAddBrush); });
        return "add";
    case 2:
        Command([&] { doc_->OnCommand(cmd::kSubtractBrush); });
        return "subtract";
    case 3:
    case 4:
    case 5:
        Command([&] { Drag(); });
        return "drag";
    case 6:
        Command([&] { doc_->RotateQuarterTurn(0, 2048, 0); });
        return "rotate 90";
    case 7:
        Command([&] { doc_->ResetCurrent(); });
        return "reset";
    case 8:
    case 9:
        PickPlacedBrush();
        return "pick brush";
    case 10:
        Command([&] { doc_->OnCommand(cmd::kCopyToCurrent); });
        return "copy to current";
    case 11:
        Command([&] { doc_->OnCommand(cmd::kDeleteBrush); });
        return "delete brush";
    case 12:
        prompts_.box = [this](BoxValues& v) {
            // Equal top and bottom values give straight sides. The callback stays in prompts_
            // after the command, so it captures only this, which lives as long as the prompts do.
            v.topX = v.bottomX = Uniform(16, 256);
            v.topZ = v.bottomZ = Uniform(16, 256);
            v.height = Uniform(16, 256);
            return true;
        };
        Command([&] { doc_->OnCommand(cmd::kCube); });
        return "cube";
    case 13:
        prompts_.attributes = [this](CBrushAttributesDialog& d) {
            // Shifts x and z by whole multiples of 16, from -64 to 64, and leaves the height
            // alone.
            d.position = d.position + Vector3{16.0 * Uniform(-4, 4), 0, 16.0 * Uniform(-4, 4)};
            d.name = kTextures[Uniform(0, 4)];
            return true;
        };
        Command([&] { doc_->OnCommand(cmd::kAttributes); });
        return "attributes";
    case 14:
        Command([&] { doc_->ApplyTexture(kTextures[Uniform(0, 4)]); });
        return "texture";
    case 15:
        Command([&] { doc_->OnCommand(cmd::kPlaceLight); });
        return "place light";
    case 16:
        PickEntity();
        Command([&] { doc_->OnCommand(cmd::kCopyEntity); });
        return "copy entity";
    case 17:
        PickEntity();
        Command([&] {
            doc_->MoveCurrentEntity(Uniform(-40, 40), 0, Uniform(-40, 40));
            doc_->EndEntityMove();
        });
        return "entity drag";
    case 18: {
        PickEntity();
        const int mode = doc_->mode;
        // What DeleteSelected removes depends on the mode. Entity mode is set just for this
        // command, before the hook runs, and the old mode is put back afterwards.
        doc_->mode = cmd::kModeEntity;
        Command([&] { doc_->DeleteSelected(); });
        doc_->mode = mode;
        return "delete entity";
    }
    case 19:
        prompts_.entityEditor = [this](CEntityDialog& d) {
            EditEntities(d);
            return true;
        };
        Command([&] { doc_->OnCommand(cmd::kEntityEditor); });
        return "entity editor";
    case 20:
        // Each brush and entity is redrawn with a 20 percent chance, so the old selection is
        // replaced and not added to.
        for (CKeldoBrush* b = doc_->brushList; b; b = b->next)
            b->flags = Chance(20) ? b->flags | BRUSH_SELECTED : b->flags & ~BRUSH_SELECTED;
        for (CEntity& e : doc_->entities)
            e.eFlags = Chance(20) ? e.eFlags | ENTITY_SELECTED : e.eFlags & ~ENTITY_SELECTED;
        return "select";
    case 21:
        // Without groups the range is -1 to -1, which is still valid. The group is chosen before
        // Command, so the hook already sees it as current.
        doc_->SelectGroup(Uniform(-1, static_cast<int>(doc_->groups.size()) - 1));
        Command(
            [&] { doc_->OnCommand(Chance(70) ? cmd::kAddSelectedToGroup : cmd::kRemoveSelectedFromGroup); });
        return "group membership";
    case 22:
        prompts_.groupDialog = [this](CGroupDialog& d) {
            EditGroups(d);
            return true;
        };
        Command([&] { doc_->OnCommand(Chance(50) ? cmd::kCreateGroup : cmd::kGroupEditor); });
        return "groups";
    case 23:
        Command([&] { doc_->OnCommand(cmd::kGroupMovementMode); });
        return "group movement mode";
    case 24:
        Command([&] { doc_->OnCommand(cmd::kQuickBsp); });
        return "quick rebuild";
    case 25:
        prompts_.bspManager = [this](CBspManagerDialog& d) {
            NullProgress progress;
            d.RunRebuild(Chance(70) ? CBspManagerDialog::Rebuild::Optimal : CBspManagerDialog::Rebuild::Quick,
                         Chance(30), progress);
            return true;
        };
        Command([&] { doc_->OnCommand(cmd::kBspManager); });
        return "bsp manager";
    case 26:
        // The path is queued before the command runs, because the import asks the prompts for a
        // file to open.
        prompts_.openFiles.push_back(mapPath_);
        Command([&] { doc_->OnCommand(cmd::kImportMap); });
        return "import";
    case 27:
        prompts_.globalSettings = [this](CGlobalSettingsDialog& d) {
            // Half of the runs clear the level's own file and the others name one of three, so the
            // setting may change or stay the same.
            d.levelDefinitionsPath = Chance(50) ? "" : "quake" + std::to_string(Uniform(1, 3)) + ".fgd";
            return true;
        };
        Command([&] { doc_->OnCommand(cmd::kMapSettings); });
        return "map settings";
    default:
        doc_->currentBrush = &doc_->scratchBrush;
        doc_->editingPlacedBrush = 0;
        return "edit the scratch brush";
    }
}

} // namespace keldo::test
