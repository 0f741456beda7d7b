// SPDX-License-Identifier: GPL-2.0-or-later
#include "document/CommandTable.h"

#include "document/Document.h"

namespace keldo {

namespace {

using D = CKELDODoc;

// Ties command ids to a menu path, a document handler and a function that works out the command's
// state. Those functions share one signature and answer a pair, enabled first and checked second.
// They read the document afresh at each call and keep nothing, so a change in the document shows
// at the next query. Callers take the whole table from DocumentCommands or a single row from
// FindDocumentCommand.
CommandState Enabled(const D&) {
    return {true, false};
}
// For the rows whose handler is null: a disabled state tells callers there is nothing to run.
CommandState Disabled(const D&) {
    return {false, false};
}
// OnDeleteBrush tests this flag itself too, but OnNextBrush and OnPreviousBrush just follow the
// current brush's links, so they count on this state to be offered only while a placed brush is
// under edit.
CommandState WhenEditingPlaced(const D& d) {
    return {d.editingPlacedBrush != 0, false};
}
CommandState WhenAnySelected(const D& d) {
    return {d.AnySelected(), false};
}
// The index must lie inside the list: with 3 entities, 0 to 2 enable the command, while -1 and 3
// do not. An empty list disables it for every index.
CommandState WhenCurrentEntity(const D& d) {
    return {d.currentEntity >= 0 && d.currentEntity < static_cast<int>(d.entities.size()), false};
}
CommandState CanUndo(const D& d) {
    return {d.CanUndo(), false};
}
CommandState CanRedo(const D& d) {
    return {d.CanRedo(), false};
}
// A toggle stays enabled whether on or off, as the same command switches it back; only the check
// mark follows the flag.
CommandState SnapChecked(const D& d) {
    return {true, d.snapToGrid != 0};
}
CommandState EntitiesChecked(const D& d) {
    return {true, d.showEntities != 0};
}
CommandState EntityBrushesChecked(const D& d) {
    return {true, d.showEntityBrushes != 0};
}
// The visibility mode holds the id of the command that stands for it. The three ids differ, so at
// most one of the three Show commands is checked at a time.
CommandState ShowAllChecked(const D& d) {
    return {true, d.visibilityMode == cmd::kShowAll};
}
CommandState ShowVisibleChecked(const D& d) {
    return {true, d.visibilityMode == cmd::kShowVisibleGroups};
}
CommandState ShowCurrentChecked(const D& d) {
    return {true, d.visibilityMode == cmd::kShowCurrentGroup};
}
// The mode is compared with the tool's constant, which has the same value as the command id
// kSelectBrush.
CommandState SelectBrushChecked(const D& d) {
    return {true, d.mode == cmd::kModeSelectBrush};
}
CommandState GroupModeChecked(const D& d) {
    return {true, d.groupMovementMode != 0};
}

// Ids must be unique here, since a lookup stops at the first match and a second row with the same
// id would never be found. The vector is filled during static initialisation, so static
// initialisers in other source files must not rely on it. It is const, so pointers to its rows
// stay valid while the program runs.
const std::vector<DocumentCommand> kCommands = {
    {cmd::kAttributes, "Tools > Brush > Attributes", &D::OnAttributes, Enabled},
    {cmd::kAddBrush, "Brush > Add to World", &D::OnAddBrush, Enabled},
    {cmd::kSubtractBrush, "Brush > Subtract From World", &D::OnSubtractBrush, Enabled},
    {cmd::kCube, "Brush > Primitives > Cube...", &D::OnCube, Enabled},
    {cmd::kSpheroid, "Brush > Primitives > Spheroid...", &D::OnSpheroid, Enabled},
    {cmd::kCylinder, "Brush > Primitives > Cylinder...", &D::OnCylinder, Enabled},
    {cmd::kStaircase, "Brush > Primitives > Staircase...", &D::OnStaircase, Enabled},
    {cmd::kExport3dm, "File > Export to 3DM...", &D::OnExport3dm, Enabled},
    {cmd::kExportObj, "File > Export to OBJ...", &D::OnExportObj, Enabled},
    {cmd::kExportMap, "File > Export to Quake (MAP) ...", &D::OnExportMap, Enabled},
    {cmd::kImportMap, "File > Import from Quake (MAP) ...", &D::OnImportMap, Enabled},
    {cmd::kMapSettings, "File > Map Settings...", &D::OnMapSettings, Enabled},
    {cmd::kUseGrid, "Tools > Use Grid", &D::OnUseGrid, SnapChecked},
    {cmd::kGridSettings, "Tools > Grid Settings...", &D::OnGridSettings, Enabled},
    {cmd::kUndo, "Edit > Undo", &D::OnUndo, CanUndo},
    {cmd::kRedo, "Edit > Redo", &D::OnRedo, CanRedo},
    {cmd::kBspManager, "Tools > Bsp Manager...", &D::OnBspManager, Enabled},
    {cmd::kQuickBsp, "Quick BSP", &D::OnQuickBsp, Enabled},
    {cmd::kEntityEditor, "Entities > Entity Editor...", &D::OnEntityEditor, Enabled},
    {cmd::kPlaceLight, "Entities > Place Light", &D::OnPlaceLight, Enabled},
    {cmd::kCopyEntity, "Entities > Copy Current", &D::OnCopyEntity, WhenCurrentEntity},
    {cmd::kShowEntities, "Entities > Show", &D::OnShowEntities, EntitiesChecked},
    {cmd::kShowEntityBrushes, "View > Entity Brushes", &D::OnShowEntityBrushes, EntityBrushesChecked},
    {cmd::kAddSelectedToGroup, "Brush > Add Selected To Group", &D::OnAddSelectedToGroup, WhenAnySelected},
    {cmd::kCreateGroup, "Brush > Create New Group", &D::OnCreateGroup, WhenAnySelected},
    {cmd::kGroupEditor, "Brush > Group Editor...", &D::OnGroupEditor, Enabled},
    {cmd::kRemoveSelectedFromGroup, "Brush > Remove Selected From Group", &D::OnRemoveSelectedFromGroup,
     WhenAnySelected},
    {cmd::kShowAll, "View > Show > All Brushes", &D::OnShowAll, ShowAllChecked},
    {cmd::kShowVisibleGroups, "View > Show > Visible Brush Groups", &D::OnShowVisibleGroups,
     ShowVisibleChecked},
    {cmd::kShowCurrentGroup, "View > Show > Current Group", &D::OnShowCurrentGroup, ShowCurrentChecked},
    {cmd::kSelectBrush, "Brush > Select Brush", &D::OnSelectBrush, SelectBrushChecked},
    {cmd::kDeleteBrush, "Brush > Selected > Delete", &D::OnDeleteBrush, WhenEditingPlaced},
    {cmd::kNextBrush, "Brush > Selected > Next in order", &D::OnNextBrush, WhenEditingPlaced},
    {cmd::kPreviousBrush, "Brush > Selected > Previous in order", &D::OnPreviousBrush, WhenEditingPlaced},
    {cmd::kCopyToCurrent, "Brush > Selected > Copy to Current", &D::OnCopyToCurrent, WhenEditingPlaced},
    {cmd::kGroupMovementMode, "Tools > Group Movement Mode", &D::OnGroupMovementMode, GroupModeChecked},
    // No handler: always disabled.
    {cmd::kCut, "Edit > Cut", nullptr, Disabled},
    {cmd::kCopy, "Edit > Copy", nullptr, Disabled},
    {cmd::kPaste, "Edit > Paste", nullptr, Disabled},
    {cmd::kTextures, "Textures", nullptr, Disabled},
    {cmd::kHideNonLights, "Hide non lights", nullptr, Disabled},
};

} // namespace

// Hands out the table itself, not a copy, in the order written above.
const std::vector<DocumentCommand>& DocumentCommands() {
    return kCommands;
}

// A linear scan that answers null for an id without a row, such as kFileNew. A row found may still
// have a null handler, as kCut does, so callers must check the handler or the state before running
// it.
const DocumentCommand* FindDocumentCommand(int id) {
    for (const DocumentCommand& c : kCommands)
        if (c.id == id)
            return &c;
    return nullptr;
}

} // namespace keldo
