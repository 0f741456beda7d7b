#include "textures/GlobalSettingsDialog.h"

namespace keldo {

FileDialogOptions CGlobalSettingsDialog::PaletteFileOptions() {
    FileDialogOptions o;
    o.defaultExtension = "lmp";
    o.filter = "Lump Files (*.lmp)|*.lmp|All Files (*.*)|*.*||";
    return o;
}

FileDialogOptions CGlobalSettingsDialog::WadFileOptions() {
    FileDialogOptions o;
    o.defaultExtension = "wad";
    o.filter = "Wad Files (*.wad)|*.wad|All Files (*.*)|*.*||";
    return o;
}

void CGlobalSettingsDialog::BrowsePalette(Prompts& prompts) {
    if (auto path = prompts.OpenFile(PaletteFileOptions()))
        palettePath = *path;
}

void CGlobalSettingsDialog::BrowseWad(Prompts& prompts) {
    if (auto path = prompts.OpenFile(WadFileOptions()))
        wadPath = *path;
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
