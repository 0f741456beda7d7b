// SPDX-License-Identifier: GPL-2.0-or-later
#include "textures/search/WadSearch.h"

#include "platform/CFormat.h"
#include "settings/GlobalSettings.h"
#include "textures/Texture.h"

#include <filesystem>
#include <unordered_set>

namespace keldo {

namespace fs = std::filesystem;

namespace {

// Turns the WAD lists of a level and of the settings into files, loads those into a texture set
// and reports what went wrong. A list is split into entries, each entry is resolved to a file, and
// the file's canonical path is checked against those already read before the set loads it. The
// level's entries go before the settings' ones, which decides whose textures win. Once the set is
// filled, the names a level uses can be compared with it, ignoring case, and the missing ones put
// into a message.
bool IsFile(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

// The same file under two spellings ("a/../b.wad" and "b.wad") is read once.
std::string Canonical(const std::string& path) {
    std::error_code ec;
    const fs::path c = fs::weakly_canonical(fs::path(path), ec);
    // A path that can't be resolved stands for itself, so it still works as a key.
    return ec ? path : c.string();
}

// What is wrong with an entry that names no file, for the message.
std::string WhyNotFound(const std::string& entry, const WadSearchPlaces& places) {
    std::error_code ec;
    const fs::path p(entry);
    // Builds the same path FindWadFile tries first, so the message speaks of the place the entry
    // most directly names.
    const fs::path asGiven = p.is_absolute() || places.levelFolder.empty() ? p : fs::path(places.levelFolder) / p;
    // A folder fails the regular file test of the search although it exists, so it gets a message
    // of its own.
    if (fs::is_directory(asGiven, ec))
        return asGiven.string() + " is a folder, not a WAD file";
    return entry + " not found";
}

} // namespace

std::string FolderOf(const std::string& file) {
    if (file.empty())
        return {};
    const fs::path parent = fs::path(file).parent_path();
    // "maps/a.map" gives "maps" and "a.map" gives ".". An empty result would make FindWadFile
    // treat the level as one without a folder.
    return parent.empty() ? std::string(".") : parent.string();
}

WadSearchPlaces SettingsSearchPlaces(const std::string& levelFolder) {
    return {levelFolder, SplitPathList(Globals().textureSearchPath, ";:")};
}

// Adds to the count in empty without resetting it, so the caller must start it at 0.
std::vector<std::string> SplitPathList(std::string_view list, std::string_view separators, int* empty) {
    std::vector<std::string> entries;
    size_t start = 0;
    // The bound includes size() so that the end of the list is handled like any other entry.
    // "a.wad;;b.wad;" gives two entries and one counted empty: the last round starts at 13, the
    // list's size, and is not counted.
    while (start <= list.size()) {
        size_t end = list.find_first_of(separators, start);
        if (end == std::string_view::npos)
            end = list.size();
        std::string_view entry = list.substr(start, end - start);
        constexpr std::string_view kSpace = " \t\r\n";
        while (!entry.empty() && kSpace.find(entry.front()) != std::string_view::npos)
            entry.remove_prefix(1);
        while (!entry.empty() && kSpace.find(entry.back()) != std::string_view::npos)
            entry.remove_suffix(1);
        if (!entry.empty())
            entries.emplace_back(entry);
        else if (empty && end < list.size())
            ++*empty; // only an empty entry between separators counts, not a trailing one
        start = end + 1;
    }
    return entries;
}

std::string FindWadFile(const std::string& entry, const WadSearchPlaces& places) {
    if (entry.empty())
        return {};
    const fs::path p(entry);
    // With a level folder, a relative entry is not tried against the working folder.
    if (p.is_absolute() || places.levelFolder.empty()) {
        if (IsFile(p))
            return p.string();
    } else if (const fs::path beside = fs::path(places.levelFolder) / p; IsFile(beside)) {
        // Removes "." and ".." from the text alone; links are resolved only in Canonical, for the
        // comparison.
        return beside.lexically_normal().string();
    }
    if (!p.is_absolute())
        for (const std::string& folder : places.searchFolders)
            if (const fs::path in = fs::path(folder) / p; IsFile(in))
                return in.lexically_normal().string();
    // By its file name alone: beside the level, then in the search folders.
    const fs::path name = p.filename();
    // Absolute entries get here too, so "/old/base.wad" can be found as base.wad beside the level.
    // An entry ending in a slash has no file name and skips both of these searches.
    if (!name.empty() && !places.levelFolder.empty())
        if (const fs::path in = fs::path(places.levelFolder) / name; IsFile(in))
            return in.lexically_normal().string();
    if (!name.empty())
        for (const std::string& folder : places.searchFolders)
            if (const fs::path in = fs::path(folder) / name; IsFile(in))
                return in.lexically_normal().string();
    return {};
}

WadLoadReport AddLevelWads(CTextureSet& set, const std::string& wadKey, const std::string& globalWads,
                           const WadSearchPlaces& places) {
    WadLoadReport report;
    std::unordered_set<std::string> read;
    // Starts from the files the set already holds, so a call on a filled set doesn't read them
    // again.
    for (const std::string& file : set.wadFiles)
        read.insert(Canonical(file));
    auto add = [&](const std::string& entry, const WadSearchPlaces& where, bool settings) {
        const std::string file = FindWadFile(entry, where);
        if (file.empty()) {
            std::error_code ec;
            // Settings entries are searched without a level folder, so a relative one is tested
            // from the working folder here as well. One that exists but is no regular file goes to
            // the problems, not to settingsMissing.
            const bool absent = !fs::exists(entry, ec);
            auto& list = settings && absent ? report.settingsMissing : report.problems;
            list.push_back(WhyNotFound(entry, where) +
                           (settings ? " (the WAD of the settings)" : " (named by the level's \"wad\" key)"));
            return;
        }
        // Recorded before loading, so a file that fails is neither tried nor reported again when a
        // later entry names it.
        if (!read.insert(Canonical(file)).second)
            return;
        if (!set.AddWad(file)) {
            report.problems.push_back(set.problem);
            // A refusal for size stands in both lists, so the two must not be added up.
            if (set.overBudget)
                report.overBudget.push_back(set.problem);
            return;
        }
        report.filesRead.push_back(file);
        // This count and the next are reported under the file just added, so they are read before
        // another one is loaded.
        if (set.skippedLumps > 0)
            report.problems.push_back(file + ": " + std::to_string(set.skippedLumps) +
                                      " textures skipped (a side of 0 or over " + std::to_string(kMaxTextureSide) +
                                      ", or pixels beyond the end of the file)");
        if (set.duplicateNames > 0)
            report.problems.push_back(file + ": " + std::to_string(set.duplicateNames) +
                                      " textures repeat a name of the file; the first of each name is kept");
    };
    int empty = 0;
    for (const std::string& entry : SplitPathList(wadKey, ";", &empty))
        add(entry, places, false);
    if (empty > 0)
        report.problems.push_back("the level's \"wad\" key has " + std::to_string(empty) +
                                  " empty entries, left out");
    // Has no level folder, so a relative path in the settings never means a file beside the level.
    const WadSearchPlaces global{{}, places.searchFolders};
    // Comes after the level's own entries because the first file holding a name wins.
    for (const std::string& entry : SplitPathList(globalWads, ";"))
        add(entry, global, true);
    return report;
}

std::vector<std::string> MissingTextures(const CTextureSet& set, const std::vector<std::string>& used) {
    std::unordered_set<std::string> held, seen;
    for (const CTexture& t : set.textures)
        held.insert(LowerCase(t.name));
    std::vector<std::string> missing;
    for (const std::string& name : used) {
        const std::string key = LowerCase(name);
        // The insert comes last, so only missing names enter seen. The first spelling is the one
        // listed: "Metal" and "METAL" give just "Metal".
        if (!name.empty() && !held.count(key) && seen.insert(key).second)
            missing.push_back(name);
    }
    return missing;
}

std::string MissingTexturesMessage(const std::vector<std::string>& missing) {
    if (missing.empty())
        return {};
    constexpr size_t kNamed = 20;
    std::string text = missing.size() == 1 ? "1 texture not found: " : std::to_string(missing.size()) + " textures not found: ";
    // With 23 missing, 20 are named and " and 3 more" follows.
    for (size_t i = 0; i < missing.size() && i < kNamed; ++i)
        text += (i ? ", " : "") + missing[i];
    if (missing.size() > kNamed)
        text += " and " + std::to_string(missing.size() - kNamed) + " more";
    return text;
}

} // namespace keldo
