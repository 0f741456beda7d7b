// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace keldo {

class CTextureSet;

// Where a level's WAD files are looked for: the level's own folder, then each folder of the
// texture search path.
struct WadSearchPlaces {
    std::string levelFolder;                // "" for a level not yet saved anywhere
    std::vector<std::string> searchFolders; // in order
};

// The folder of a file, for the places of a level: "." for a bare file name, "" for no file.
std::string FolderOf(const std::string& file);

// The places of the settings (Globals().textureSearchPath, folders separated by ';' or ':')
// for a level in levelFolder.
WadSearchPlaces SettingsSearchPlaces(const std::string& levelFolder);

// The entries of a list such as a "wad" key, split at any of the separators, with white
// space around each entry (a line end a file kept) trimmed. Empty entries are left out and counted in `empty` when given.
std::vector<std::string> SplitPathList(std::string_view list, std::string_view separators, int* empty = nullptr);

// The file a WAD entry names: the path as written (absolute, or relative to the level's folder,
// or to the working folder for a level without one), then relative to each search folder,
// then its file name alone beside the level and in each search folder. Only regular files
// count. "" when none is found.
std::string FindWadFile(const std::string& entry, const WadSearchPlaces& places);

// What loading a level's WAD files found wrong, one message each, and which files were read.
struct WadLoadReport {
    std::vector<std::string> problems;
    std::vector<std::string> filesRead;
    std::vector<std::string> overBudget; // the problems that are refusals for size
    // Files of the settings' list that are not there: kept apart from the problems, as they
    // concern every level and a new installation may have none.
    std::vector<std::string> settingsMissing;
};

// Adds to the set, behind what it holds, the textures of every WAD the level's "wad" key
// names (entries separated by ';'), then those of the global WAD list (the settings' WAD
// path, which may itself name several files separated by ';'). The first file holding a name
// wins. A file already in the set is not read twice. Unreadable, missing and bad files, and
// bad lumps inside good ones, are reported, each once.
WadLoadReport AddLevelWads(CTextureSet& set, const std::string& wadKey, const std::string& globalWads,
                           const WadSearchPlaces& places);

// The names of `used` (each once, ignoring case, in their order) that the set holds no
// texture for.
std::vector<std::string> MissingTextures(const CTextureSet& set, const std::vector<std::string>& used);
// "12 textures not found: a, b, ..." (the first 20 named), or "" when none is missing.
std::string MissingTexturesMessage(const std::vector<std::string>& missing);

} // namespace keldo
