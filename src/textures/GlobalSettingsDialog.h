#pragma once

#include "platform/Prompts.h"
#include "settings/GlobalSettings.h"

#include <string>

namespace keldo {

// The Global Settings dialog's own copy of the two paths, and its Browse buttons. The paths
// are plain text: any path is accepted, even one that names no file.
class CGlobalSettingsDialog {
public:
    std::string palettePath;
    std::string wadPath;

    // The Browse buttons, on the paths as the edit boxes hold them: a file chosen in the
    // file-open dialog replaces that path; a cancelled chooser keeps it.
    void BrowsePalette(Prompts& prompts);
    void BrowseWad(Prompts& prompts);

    static FileDialogOptions PaletteFileOptions();
    static FileDialogOptions WadFileOptions();
};

// The Map Settings command: the dialog on the settings' paths, stored back only on OK.
void EditGlobalSettings(GlobalSettings& settings, Prompts& prompts);

} // namespace keldo
