// SPDX-License-Identifier: GPL-2.0-or-later
// The level's textures: which WAD files it draws from, and which of its names none of them holds.

#include "document/Document.h"
#include "platform/CFormat.h"
#include "settings/GlobalSettings.h"
#include "textures/search/WadSearch.h"

#include <filesystem>
#include <unordered_set>

namespace keldo {

void CKELDODoc::LoadLevelTextures(const std::string& folder) {
    textureProblems.clear();
    settingsFilesMissing.clear();
    missingTextures.clear();
    // Nothing points into the set before the world is first built and while no undo step
    // could bring such a world back: it can then be made afresh, in the order of the key.
    const bool fresh = world.root == nullptr && !history.CanUndo() && !history.CanRedo();
    if (fresh)
        textures.ClearTextures();
    if (!textures.paletteLoaded && !textures.paletteProblem.empty()) {
        std::error_code ec;
        auto& list = std::filesystem::exists(Globals().palettePath, ec) ? textureProblems : settingsFilesMissing;
        list.push_back(textures.paletteProblem + "; the level is drawn in grey");
    }
    std::string wadKey;
    for (size_t i = 0; i < worldspawn.keys.size(); ++i)
        if (EqualsNoCase(worldspawn.keys[i], "wad")) {
            wadKey = worldspawn.values[i];
            break;
        }
    WadLoadReport report = AddLevelWads(textures, wadKey, Globals().wadPath, SettingsSearchPlaces(folder));
    for (std::string& p : report.problems)
        textureProblems.push_back(std::move(p));
    for (std::string& p : report.settingsMissing)
        settingsFilesMissing.push_back(std::move(p));
    // With no WAD to look in, every name would be listed: the missing files say it all.
    if (!wadKey.empty() || !textures.wadFiles.empty())
        missingTextures = MissingTextures(textures, UsedTextureNames());
}

std::vector<std::string> CKELDODoc::UsedTextureNames() const {
    std::vector<std::string> names;
    std::unordered_set<const void*> seenHandles;
    std::unordered_set<std::string> seen;
    auto note = [&](TextureName name) {
        if (name.empty() || !seenHandles.insert(name.identity()).second)
            return;
        if (seen.insert(LowerCase(name.str())).second)
            names.push_back(name.str());
    };
    for (const CKeldoBrush* b = brushList; b; b = b->next)
        for (int i = 0; i < b->polyCount; ++i)
            note(b->FaceName(i));
    return names;
}

} // namespace keldo
