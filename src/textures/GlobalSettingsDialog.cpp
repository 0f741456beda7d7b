// SPDX-License-Identifier: GPL-2.0-or-later
#include "textures/GlobalSettingsDialog.h"

namespace keldo {

// Passes the palette, WAD2 and entity definition paths through a dialog object and back.
// EditGlobalSettings fills the object, lets Prompts run it and copies the paths out if the answer
// is true. The Browse methods change only the object, so a path chosen there is dropped when the
// dialog is cancelled.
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

FileDialogOptions CGlobalSettingsDialog::DefinitionFileOptions() {
    FileDialogOptions o;
    o.defaultExtension = "fgd";
    o.filter = "Entity Definitions (*.fgd)|*.fgd|All Files (*.*)|*.*||";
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

void CGlobalSettingsDialog::BrowseDefinitions(Prompts& prompts) {
    if (auto path = prompts.OpenFile(DefinitionFileOptions()))
        definitionsPath = *path;
}

void CGlobalSettingsDialog::BrowseLevelDefinitions(Prompts& prompts) {
    if (auto path = prompts.OpenFile(DefinitionFileOptions()))
        levelDefinitionsPath = *path;
}

// levelDefinitions is both input and output. When it is null, forLevel is false and the level's
// path is neither filled in nor stored.
bool EditGlobalSettings(GlobalSettings& settings, Prompts& prompts, std::string* levelDefinitions) {
    CGlobalSettingsDialog dialog;
    dialog.palettePath = settings.palettePath;
    dialog.wadPath = settings.wadPath;
    dialog.definitionsPath = settings.entityDefinitionsPath;
    dialog.forLevel = levelDefinitions != nullptr;
    if (levelDefinitions)
        dialog.levelDefinitionsPath = *levelDefinitions;
    // Nothing is written before this answer. Prompts' default runner returns false, so an
    // implementation without this dialog leaves the settings unchanged.
    if (!prompts.RunGlobalSettingsDialog(dialog))
        return false;
    settings.wadPath = dialog.wadPath;
    settings.palettePath = dialog.palettePath;
    settings.entityDefinitionsPath = dialog.definitionsPath;
    if (levelDefinitions)
        *levelDefinitions = dialog.levelDefinitionsPath;
    return true;
}

} // namespace keldo
