// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/CommandTable.h"

#include "app/BuildCommandIds.h"
#include "app/FaceCommandIds.h"
#include "document/CommandIds.h"

namespace keldo {

using namespace cmd;

// Holds the editor's command tables: menus, two tool bars, camera speed factors and extra keys.
// The command id ties them together, so one id may have a menu row, a button and several keys;
// kCut has all three. Each table is built on the first call of its function and handed out by
// const reference, so callers share one copy that doesn't change, and may keep pointers into it
// until the program ends. The functions keep no other state and can be called in any order.
const std::vector<MenuItem>& MenuItems() {
    // Rows appear in menu order. A slash in the first string nests a submenu, and rows of one menu
    // repeat that string exactly, "&" included. The strings are positional and share a type, so a
    // swapped menu and text would still compile. Empty text with id 0 is a separator; the
    // kFileMru1 row also has empty text but a real id, so the id has to be tested to tell them
    // apart. Its four consecutive ids run from 57616 to 57619, and no other command may use them.
    static const std::vector<MenuItem> items = {
        {"&File", "&New", kFileNew, "Ctrl+N", "Create a new level\nNew", true},
        {"&File", "&Open...", kFileOpen, "Ctrl+O", "Open an existing level\nOpen", true},
        {"&File", "&Close", kFileClose, "", "Close the active level\nClose", false},
        {"&File", "&Save", kFileSave, "Ctrl+S", "Save the active level\nSave", false},
        {"&File", "Save &As...", kFileSaveAs, "", "Save the active level with a new name\nSave As", false},
        {"&File", "", 0, "", "", false},
        {"&File", "Export to 3DM...", kExport3dm, "", "Write the world's polygons as a 3DM file\nExport 3DM",
         false},
        {"&File", "Export to OBJ...", kExportObj, "",
         "Write the level as a Wavefront OBJ with its materials and textures\nExport OBJ", false},
        {"&File", "Export to Quake (MAP) ...", kExportMap, "", "Write the level as a Quake map\nExport MAP",
         false},
        {"&File", "Import from Quake (MAP) ...", kImportMap, "",
         "Read a Quake map into the level\nImport MAP", false},
        {"&File", "&Map Settings...", kMapSettings, "", "Palette and texture file paths\nMap Settings",
         false},
        {"&File", "Pre&ferences...", kFilePreferences, "", "Autosave and backup settings\nPreferences", true},
        {"&File", "", 0, "", "", true},
        {"&File", "", kFileMru1, "", "Open this level", true}, // the recent files go here
        {"&File", "E&xit", kAppExit, "", "Quit the editor\nExit", true},

        {"&Edit", "&Undo", kUndo, "Ctrl+Z", "Undo the last action\nUndo", false},
        {"&Edit", "&Redo", kRedo, "Ctrl+Y", "Redo the last undone action\nRedo", false},
        {"&Edit", "", 0, "", "", false},
        {"&Edit", "Cu&t", kCut, "Ctrl+X", "Cut the selection\nCut", false},
        {"&Edit", "&Copy", kCopy, "Ctrl+C", "Copy the selection\nCopy", false},
        {"&Edit", "&Paste", kPaste, "Ctrl+V", "Insert the clipboard\nPaste", false},
        {"&Edit", "", 0, "", "", false},
        {"&Edit", "Copy Face &Alignment", kCopyFaceAlignment, "Ctrl+Shift+C",
         "Copy the texture and alignment of the first picked face\nCopy Face Alignment", false},
        {"&Edit", "Paste Face A&lignment", kPasteFaceAlignment, "Ctrl+Shift+V",
         "Give the picked faces the copied texture and alignment\nPaste Face Alignment", false},

        {"&View", "&Toolbar", kViewToolbar, "", "Show or hide the toolbars\nToggle Toolbar", true},
        {"&View", "&Status Bar", kViewStatusBar, "", "Show or hide the status bar\nToggle Status Bar", true},
        {"&View/Camera S&peed", "&Slow", kCameraSpeedSlow, "", "Fly the cameras at a quarter of the speed\nSlow", true},
        {"&View/Camera S&peed", "&Normal", kCameraSpeedNormal, "", "Fly the cameras at the usual speed\nNormal",
         true},
        {"&View/Camera S&peed", "&Fast", kCameraSpeedFast, "", "Fly the cameras four times as fast\nFast", true},
        {"&View", "", 0, "", "", false},
        {"&View", "3D Wireframe", kView3dWireframe, "", "Render View using 3D wireframe\n3D wireframe",
         false},
        {"&View", "Solid &Render", kViewSolid, "", "Render window using solid fill\nSolid Render", false},
        {"&View", "To&p View", kViewTop, "", "View map from top\nTop View", false},
        {"&View", "Side &View", kViewSide, "", "View map from side\nSide View", false},
        {"&View", "&Front View", kViewFront, "", "View map from front\nFront View", false},
        {"&View", "Te&xture View", kViewTexture, "", "", false},
        {"&View", "", 0, "", "", false},
        {"&View/&Show", "&All Brushes", kShowAll, "", "Show all brushes\nShow all", false},
        {"&View/&Show", "&Visible Brush Groups", kShowVisibleGroups, "",
         "Show brushes of visible groups\nShow vis groups", false},
        {"&View/&Show", "&Current Group", kShowCurrentGroup, "",
         "Show brushes of the current group\nShow current group", false},
        {"&View", "&Centre on Selection", kCentreOnSelection, "Ctrl+E",
         "Move the cameras to the current brush or entity\nCentre on Selection", false},
        {"&View", "&Go to Player Start", kGoToPlayerStart, "Ctrl+Home",
         "Move the perspective cameras to the player start\nGo to Player Start", false},
        {"&View", "&Entity Brushes", kShowEntityBrushes, "Ctrl+Shift+B",
         "Show or hide the brushes of the entities (doors, triggers, platforms)\nEntity Brushes", false},
        {"&View", "Te&xtures", kTextures, "", "", false},
        {"&View", "&Hide non lights", kHideNonLights, "", "", false},

        {"&Tools", "&Camera", kModeCamera, "", "Allow you to move the camera around\nCamera", false},
        {"&Tools/&Brush", "&Move/Rotate Brush", kModeMoveRotate, "",
         "Allow you to move and rotate the brush\nMove/Rotate Brush", false},
        {"&Tools/&Brush", "&Scale Brush", kModeScale, "", "Allow you to scale the brush\nScale brush", false},
        {"&Tools/&Brush", "S&hear Brush", kModeShear, "", "Shear the brush\n Shear", false},
        {"&Tools/&Brush", "", 0, "", "", false},
        {"&Tools/&Brush", "Show &Brush", kShowBrush, "", "Hide/show the Brush\nHide/show Brush", false},
        {"&Tools/&Brush", "&Reset Brush", kResetBrush, "",
         "Reset the brushes shear, rotation and scale\nReset Brush", false},
        {"&Tools/&Brush", "Rotate &90", kRotate90, "", "Turn the brush a quarter turn\nRotate 90", false},
        {"&Tools/&Brush", "&Attributes", kAttributes, "", "Edit the brush's numbers and texture\nAttributes",
         false},

        {"&Tools", "&Move/Select Entity", kModeEntity, "", "Move/Select Entities\nMove/SelectEntities",
         false},
        {"&Tools", "", 0, "", "", false},
        {"&Tools", "&Use Grid", kUseGrid, "", "Snap moves to the grid\nUse Grid", false},
        {"&Tools", "&Grid Settings...", kGridSettings, "", "Grid and rotation snap settings\nGrid Settings",
         false},
        {"&Tools", "&Bsp Manager...", kBspManager, "", "BSP statistics and rebuilds\nBsp Manager", false},
        {"&Tools", "Group Movement Mode", kGroupMovementMode, "G",
         "Drag all brushes of the current group\nGroup Movement", false},

        {"&Brush", "&Add to World", kAddBrush, "", "Add the brush to the world\nAdd Brush", false},
        {"&Brush", "&Subtract From World", kSubtractBrush, "",
         "Carve the brush out of the world\nSubtract Brush", false},
        {"&Brush/&Primitives", "&Cube...", kCube, "", "Make the brush a box\nCube", false},
        {"&Brush/&Primitives", "&Spheroid...", kSpheroid, "", "Make the brush a spheroid\nSpheroid", false},
        {"&Brush/&Primitives", "C&ylinder...", kCylinder, "", "Make the brush a cylinder\nCylinder", false},
        {"&Brush/&Primitives", "S&taircase...", kStaircase, "", "Make the brush a staircase\nStaircase",
         false},
        {"&Brush", "", 0, "", "", false},
        {"&Brush", "Select &Brush", kSelectBrush, "", "Pick a placed brush to edit\nSelect Brush", false},
        {"&Brush", "&Texture Lock", kTextureLock, "",
         "Keep textures fixed to the faces of a brush that moves, turns, scales or shears\nTexture Lock", false},
        {"&Brush", "&Face Alignment...", kFaceAlignment, "",
         "Offsets, rotation and scales of the picked faces' textures; fit and align them\nFace Alignment",
         false},
        {"&Brush/S&elected", "&Delete", kDeleteBrush, "", "Delete the selected brush\nDelete", false},
        {"&Brush/S&elected", "&Next in order", kNextBrush, "", "Edit the next placed brush\nNext", false},
        {"&Brush/S&elected", "&Previous in order", kPreviousBrush, "",
         "Edit the previous placed brush\nPrevious", false},
        {"&Brush/S&elected", "&Copy to Current", kCopyToCurrent, "",
         "Copy the brush into the scratch brush\nCopy", false},
        {"&Brush", "", 0, "", "", false},
        {"&Brush", "Select/&Deselect Group", kModeSelectBox, "",
         "Select or Deselect brushes in drag box\nSelect/Deselect brushes", false},
        {"&Brush", "Add Selected To &Group", kAddSelectedToGroup, "",
         "Put the selection in the current group\nAdd To Group", false},
        {"&Brush", "Create &New Group", kCreateGroup, "", "Make a group of the selection\nCreate Group",
         false},
        {"&Brush", "Group &Editor...", kGroupEditor, "", "Edit the groups\nGroup Attributes", false},
        {"&Brush", "&Remove Selected From Group", kRemoveSelectedFromGroup, "",
         "Take the selection out of its group\nRemove from group", false},

        {"E&ntities", "&Entity Editor...", kEntityEditor, "", "Edit the entities\nEntity Dialog", false},
        {"E&ntities", "&Place Light", kPlaceLight, "", "Place a light\nPlace Light", false},
        {"E&ntities", "&Copy Current", kCopyEntity, "", "Copy the current entity\nCopy Current entity",
         false},
        {"E&ntities", "&Show", kShowEntities, "", "Show or hide the entities\nShow Entities", false},

        {"&Axis", "&X", kAxisX, "X", "Allow movement on X axis\nX Axis", false},
        {"&Axis", "&Y", kAxisY, "Y", "Allow movement on Y axis\nY Axis", false},
        {"&Axis", "&Z", kAxisZ, "Z", "Allow movement on Z Axis\nZ Axis", false},

        {"&Build", "&Compile...", kBuildCompile, "Ctrl+F9",
         "Edit the compile profiles and compile the level\nCompile", false},
        {"&Build", "&Run Last Profile", kBuildRunLast, "F9",
         "Export the level and compile it with the profile run last\nRun Last Profile", false},
        {"&Build", "C&ancel Compile", kBuildCancel, "",
         "End the running step and skip the rest\nCancel Compile", false},
        {"&Build", "Compile &Log", kBuildShowLog, "", "Show or hide the compile log\nCompile Log", false},
        {"&Build", "", 0, "", "", false},
        {"&Build", "Load &Point File...", kBuildLoadPointFile, "",
         "Read a leak's point file (.pts) and draw its path in the views\nLoad Point File", false},
        {"&Build", "Show L&eak Path", kBuildShowLeak, "",
         "Show or hide the leak path in the views\nShow Leak Path", false},
        {"&Build", "&Next Leak Point", kBuildNextLeakPoint, "Ctrl+]",
         "Move the cameras to the next corner of the leak path\nNext Leak Point", false},
        {"&Build", "P&revious Leak Point", kBuildPreviousLeakPoint, "Ctrl+[",
         "Move the cameras to the previous corner of the leak path\nPrevious Leak Point", false},

        {"&Window", "&New Camera", kWindowNew, "", "Open another view of the level\nNew Camera", false},
        {"&Window", "&4 Views", kFourViews, "", "Side, top, front and solid views of the level\n4 Views",
         false},
        {"&Window", "&Texture Browser", kTextureBrowser, "", "Browse the level's textures\nTexture Browser",
         false},
        {"&Window", "", 0, "", "", false},
        {"&Window", "&Cascade", kWindowCascade, "", "Arrange the windows overlapped\nCascade", false},
        {"&Window", "&Tile", kWindowTile, "", "Arrange the windows side by side\nTile", false},

        {"&Help", "&Help Topics", kHelpTopics, "", "List the help topics\nHelp Topics", true},
        {"&Help", "", 0, "", "", true},
        {"&Help", "&About KELDO...", kAppAbout, "", "Program information and version\nAbout", true},
    };
    // Separators carry their own withoutLevel flag. With no level open, File comes down to New,
    // Open, Preferences, one separator, the recent files and Exit: the separators flagged false
    // drop out with the items around them, which keeps two from standing side by side. A new
    // separator needs the flag that suits its neighbours.
    return items;
}

// Gives the main tool bar in button order, from left to right. Buttons refer to commands by id
// alone, and not each of them has a menu row: kQuickBsp and kContextHelp appear here but not in
// MenuItems(). Code that looks up a button's menu item must therefore cope with finding none. The
// tip is stored here as well, separately from the part of a menu prompt after its newline, so
// rewording one leaves the other as it was.
const std::vector<ToolButton>& MainToolBarButtons() {
    // Here id 0 alone marks a separator, and its tip is empty. Unlike the menus there is no
    // withoutLevel flag, so the table doesn't say which buttons make sense without a level.
    static const std::vector<ToolButton> buttons = {
        {kFileNew, "New"},
        {kFileOpen, "Open"},
        {kFileSave, "Save"},
        {0, ""},
        {kCut, "Cut"},
        {kCopy, "Copy"},
        {kPaste, "Paste"},
        {0, ""},
        {kQuickBsp, "Quick BSP"},
        {kAppAbout, "About"},
        {kContextHelp, "Help"},
        {kAxisX, "X Axis"},
        {kAxisY, "Y Axis"},
        {kAxisZ, "Z Axis"},
        {0, ""},
        {kUseGrid, "Use Grid"},
        {kGridSettings, "Grid Settings"},
        {0, ""},
        {kModeEntity, "Move/Select Entities"},
        {kCopyEntity, "Copy Current entity"},
        {kEntityEditor, "Entity Dialog"},
        {kShowEntities, "Show Entities"},
        {kPlaceLight, "Place Light"},
        {0, ""},
        {kShowAll, "Show all"},
        {kShowVisibleGroups, "Show vis groups"},
        {kShowCurrentGroup, "Show current group"},
        {0, ""},
        {kTextureLock, "Texture Lock"},
    };
    return buttons;
}

// Gives the second tool bar in the same form as the main one. Each button here also has a menu row
// with the same id, yet the tips may differ: kAddSelectedToGroup reads "Add To Current Group" here
// and "Add To Group" in the menu prompt. A command renamed in one table has to be renamed by hand
// in the other.
const std::vector<ToolButton>& GroupBarButtons() {
    // The separators split the bar into camera and brush modes, work on a placed or current brush,
    // adding and subtracting, primitives, and groups. The list neither starts nor ends with a
    // separator.
    static const std::vector<ToolButton> buttons = {
        {kModeCamera, "Camera"},
        {kModeMoveRotate, "Move/Rotate Brush"},
        {kModeScale, "Scale Brush"},
        {kModeShear, "Shear"},
        {kRotate90, "Rotate 90"},
        {kGroupMovementMode, "Group Movement Mode"},
        {0, ""},
        {kSelectBrush, "Select Brush"},
        {kAttributes, "Attributes"},
        {kResetBrush, "Reset Brush"},
        {kShowBrush, "Show Brush"},
        {0, ""},
        {kAddBrush, "Add Brush"},
        {kSubtractBrush, "Subtract Brush"},
        {0, ""},
        {kCube, "Cube"},
        {kSpheroid, "Spheroid"},
        {kCylinder, "Cylinder"},
        {kStaircase, "Staircase"},
        {0, ""},
        {kModeSelectBox, "Select/Deselect brushes"},
        {kAddSelectedToGroup, "Add To Current Group"},
        {kRemoveSelectedFromGroup, "Remove from group"},
        {kCreateGroup, "Create Group"},
        {kGroupEditor, "Group Attributes"},
    };
    return buttons;
}

// Maps a command id to an absolute factor, with no memory of earlier choices: Fast after Slow
// gives 4.0, not 0.25 times 4. The menu prompts state the same values in words, "a quarter of the
// speed" and "four times as fast", so a changed factor needs its prompt changed too.
double CameraSpeedOf(int id) {
    switch (id) {
    case kCameraSpeedSlow:
        return 0.25;
    case kCameraSpeedNormal:
        return 1.0;
    case kCameraSpeedFast:
        return 4.0;
    // Zero can't be mistaken for a real speed, as the three factors are all positive. It lets a
    // caller pass in an id it doesn't know and test the result, but the test must come before the
    // factor is used: multiplying by it would leave the cameras standing still.
    default:
        return 0.0;
    }
}

// Lists keys that the menu rows can't hold, since a row has room for one shortcut. Some are second
// keys for commands that already have one: kRedo answers to Ctrl+Y from its menu row and to Alt+Z
// and Ctrl+Shift+Z from here. Others, such as F6 for kNextPane, belong to commands without a menu
// row, for which this is the only key in these tables.
const std::vector<Accelerator>& Accelerators() {
    // An id may repeat, but a key sequence must not, either here or among the menu shortcuts. Qt
    // treats a sequence shared by two enabled actions in the same context as ambiguous and
    // triggers neither. Before adding a key, compare it with both tables; Ctrl+Shift+C, for
    // instance, is already taken by Copy Face Alignment.
    static const std::vector<Accelerator> keys = {
        {"Alt+Backspace", kUndo},
        {"Alt+Z", kRedo},
        {"Ctrl+Shift+Z", kRedo},
        {"Shift+Delete", kCut},
        {"Ctrl+Insert", kCopy},
        {"Shift+Insert", kPaste},
        {"F1", kHelp},
        {"Shift+F1", kContextHelp},
        {"F6", kNextPane},
        {"Shift+F6", kPrevPane},
    };
    return keys;
}

} // namespace keldo
