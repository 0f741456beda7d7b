#pragma once

#include <string>

namespace keldo {

class Prompts;
struct GlobalSettings;

// The values of the Global Settings dialog: the two paths it edits, and its Browse buttons.
class CGlobalSettingsDialog {
public:
    std::string palettePath;
    std::string wadPath;

    // Each Browse offers a file-open dialog; a chosen file's full path replaces its string.
    void BrowsePalette(Prompts& prompts);
    void BrowseWad(Prompts& prompts);
};

// Map Settings: the dialog on the program-wide paths, which change on OK only. Levels made
// afterwards load their textures from the new paths.
void EditGlobalSettings(GlobalSettings& settings, Prompts& prompts);

} // namespace keldo
