// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <vector>

namespace keldo {

// Commands the shell itself adds to the ids of the level and the views.
namespace cmd {
inline constexpr int kFileClose = 57602;
inline constexpr int kFileSaveAs = 57604;
inline constexpr int kFileMru1 = 57616; // four consecutive ids
inline constexpr int kAppExit = 57665;
inline constexpr int kViewToolbar = 59392;
inline constexpr int kViewStatusBar = 59393;
inline constexpr int kWindowNew = 57648; // "New Camera": another view on the level
inline constexpr int kWindowCascade = 57650;
inline constexpr int kWindowTile = 57651;
inline constexpr int kWindowArrange = 57649;
inline constexpr int kFilePreferences = 57700; // autosave and backups
// View > Camera Speed: the factor on the perspective cameras' flying speed.
inline constexpr int kCameraSpeedSlow = 59410;
inline constexpr int kCameraSpeedNormal = 59411;
inline constexpr int kCameraSpeedFast = 59412;
} // namespace cmd

// One menu item: where it sits, its text, its key, and its status-bar prompt ("prompt\ntip").
struct MenuItem {
    const char* menu; // "Tools/Brush"; empty text below means a separator
    const char* text;
    int id;
    const char* shortcut;
    const char* prompt;
    bool withoutLevel; // also in the menu shown when no level is open
};

// Every menu item in menu order.
const std::vector<MenuItem>& MenuItems();

// A tool-bar button (id 0 is a separator).
struct ToolButton {
    int id;
    const char* tip;
};

const std::vector<ToolButton>& MainToolBarButtons();
// The buttons after the group combo and its gap.
const std::vector<ToolButton>& GroupBarButtons();

// The flying speed factor a Camera Speed command sets; 0 for any other id.
double CameraSpeedOf(int id);

// Keys of the accelerator table beyond the menu items' own shortcuts.
struct Accelerator {
    const char* keys;
    int id;
};
const std::vector<Accelerator>& Accelerators();

} // namespace keldo
