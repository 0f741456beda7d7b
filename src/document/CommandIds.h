// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "geometry/ViewTypes.h"

// Command ids of the editor's menus, tool bars and accelerators.
namespace keldo::cmd {

// File and application.
inline constexpr int kFileNew = 57600;
inline constexpr int kFileOpen = 57601;
inline constexpr int kFileSave = 57603;
inline constexpr int kAppAbout = 57664;
inline constexpr int kHelp = 57670;
inline constexpr int kContextHelp = 57669;
inline constexpr int kHelpTopics = 57667;
inline constexpr int kNextPane = 57680;
inline constexpr int kPrevPane = 57681;
inline constexpr int kExport3dm = 32799;
inline constexpr int kExportObj = 32913;
inline constexpr int kExportMap = 32816;
inline constexpr int kImportMap = 32866;
inline constexpr int kMapSettings = 32860;

// Edit.
inline constexpr int kUndo = 57643;
inline constexpr int kRedo = 57644;
inline constexpr int kCut = 57635;
inline constexpr int kCopy = 57634;
inline constexpr int kPaste = 57637;

// Brushes.
inline constexpr int kAttributes = 32791;
inline constexpr int kAddBrush = 32774;
inline constexpr int kSubtractBrush = 32775;
inline constexpr int kCube = 32771;
inline constexpr int kSpheroid = 32772;
inline constexpr int kCylinder = 32773;
inline constexpr int kStaircase = 32856;
inline constexpr int kSelectBrush = 32849;
inline constexpr int kDeleteBrush = 32850;
inline constexpr int kNextBrush = 32851;
inline constexpr int kPreviousBrush = 32852;
inline constexpr int kCopyToCurrent = 32853;
inline constexpr int kShowBrush = 32792;
inline constexpr int kResetBrush = 32786;
inline constexpr int kRotate90 = 32857;

// Grid and tools.
inline constexpr int kUseGrid = 32801;
inline constexpr int kGridSettings = 32802;
inline constexpr int kBspManager = 32813;
inline constexpr int kQuickBsp = 32861;
inline constexpr int kGroupMovementMode = 32870;
inline constexpr int kTextures = 32826;      // no handler: always disabled
inline constexpr int kHideNonLights = 32865; // no handler: always disabled

// Tools (values of the document's mode).
inline constexpr int kModeCamera = 32776;
inline constexpr int kModeMoveRotate = 32784;
inline constexpr int kModeScale = 32785;
inline constexpr int kModeShear = 32814;
inline constexpr int kModeEntity = 32823;
inline constexpr int kModeSelectBox = 32835;
inline constexpr int kModeSelectBrush = 32849;

// Axes.
inline constexpr int kAxisX = 32781;
inline constexpr int kAxisY = 32782;
inline constexpr int kAxisZ = 32783;

// Entities.
inline constexpr int kEntityEditor = 32819;
inline constexpr int kPlaceLight = 32817;
inline constexpr int kCopyEntity = 32862;
inline constexpr int kShowEntities = 32824;
inline constexpr int kShowEntityBrushes = 32930;
// The cameras of the level's views: to the current brush or entity, to the player start.
inline constexpr int kCentreOnSelection = 32931;
inline constexpr int kGoToPlayerStart = 32932;

// Groups and visibility.
inline constexpr int kAddSelectedToGroup = 32832;
inline constexpr int kCreateGroup = 32833;
inline constexpr int kGroupEditor = 32834;
inline constexpr int kRemoveSelectedFromGroup = 32871;
inline constexpr int kShowAll = 32836;
inline constexpr int kShowVisibleGroups = 32837;
inline constexpr int kShowCurrentGroup = 32838;

// Main frame.
inline constexpr int kFourViews = 32812;
inline constexpr int kTextureBrowser = 32859;

} // namespace keldo::cmd
