#include "textures/GlobalSettingsDialog.h"

#include "platform/Prompts.h"
#include "textures/GlobalSettings.h"

namespace keldo {

namespace {

void Browse(Prompts& prompts, const char* extension, const char* filter, std::string& target) {
    FileDialogOptions options;
    options.defaultExtension = extension;
    options.filter = filter;
    if (auto chosen = prompts.OpenFile(options))
        target = *chosen;
}

} // namespace

void CGlobalSettingsDialog::BrowsePalette(Prompts& prompts) {
    Browse(prompts, "lmp", "Lump Files (*.lmp)|*.lmp|All Files (*.*)|*.*||", palettePath);
}

void CGlobalSettingsDialog::BrowseWad(Prompts& prompts) {
    Browse(prompts, "wad", "Wad Files (*.wad)|*.wad|All Files (*.*)|*.*||", wadPath);
}

void EditGlobalSettings(GlobalSettings& settings, Prompts& prompts) {
    CGlobalSettingsDialog dialog;
    dialog.palettePath = settings.palettePath;
    dialog.wadPath = settings.wadPath;
    if (!prompts.RunGlobalSettingsDialog(dialog))
        return;
    settings.wadPath = dialog.wadPath;
    settings.palettePath = dialog.palettePath;
}

} // namespace keldo
