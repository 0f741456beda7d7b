// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "platform/Prompts.h"
#include "settings/GlobalSettings.h"

#include <string>

namespace keldo {

// The Global Settings dialog's own copy of the paths, and its Browse buttons. The paths are
// plain text: any path is accepted, even one that names no file.
class CGlobalSettingsDialog {
public:
    std::string palettePath;
    std::string wadPath;
    // The entity definition file of every level, and the level's own (empty: every level's).
    std::string definitionsPath;
    std::string levelDefinitionsPath;
    // Whether the dialog was opened for a level, which can have its own definition file.
    bool forLevel = false;

    // The Browse buttons, on the paths as the edit boxes hold them: a file chosen in the
    // file-open dialog replaces that path; a cancelled chooser keeps it.
    void BrowsePalette(Prompts& prompts);
    void BrowseWad(Prompts& prompts);
    void BrowseDefinitions(Prompts& prompts);
    void BrowseLevelDefinitions(Prompts& prompts);

    static FileDialogOptions PaletteFileOptions();
    static FileDialogOptions WadFileOptions();
    static FileDialogOptions DefinitionFileOptions();
};

// The Map Settings command: the dialog on the settings' paths and, given a level's own
// definition file, on that too; stored back only on OK, which it answers.
bool EditGlobalSettings(GlobalSettings& settings, Prompts& prompts, std::string* levelDefinitions = nullptr);

} // namespace keldo
