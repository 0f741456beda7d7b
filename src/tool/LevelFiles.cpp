// SPDX-License-Identifier: GPL-2.0-or-later
#include "tool/LevelFiles.h"

#include "archive/TextArchive.h"
#include "platform/Files.h"
#include "settings/GlobalSettings.h"
#include "textures/search/WadSearch.h"
#include "tool/ToolCommand.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <unistd.h>

namespace keldo::tool {

// Common groundwork for the subcommands: parsing arguments, opening and saving levels, choosing
// texture files and printing statistics. A command parses its arguments first, where a mistake
// throws UsageError. Commands that care about textures call UseTexturesFor next, because it leaves
// the paths in the global settings that opening a level reads. LoadLevel then yields the document
// whose world RebuildAsAsked and PrintStatistics work on. Failures after parsing go to standard
// error and come back as null or false, so the caller picks the exit status.
void PrintError(const char* command, const std::string& message) {
    std::fprintf(stderr, "keldo-tool %s: %s\n", command, message.c_str());
}

int BadInput(const char* command, const std::string& message) {
    PrintError(command, message);
    return kExitBadInput;
}

std::unique_ptr<CKELDODoc> LoadLevel(const char* command, const std::string& path, WorldUse use) {
    std::string error;
    auto text = ReadWholeFile(path, &error);
    if (!text) {
        // The path is not added here, unlike in the handlers below, because the reader's error
        // text is taken to name it already.
        PrintError(command, "cannot open " + error);
        return nullptr;
    }
    try {
        auto doc = CKELDODoc::OpenText(std::move(*text), path);
        for (const std::string& warning : doc->warnings)
            PrintError(command, "warning: " + warning);
        // An empty refusal means the rebuild went through. Otherwise the document itself was read
        // and just its world is lacking, so the caller's use decides between failure and a
        // warning.
        if (doc->worldRefusal.empty())
            return doc;
        if (use == WorldUse::Needed) {
            PrintError(command, "cannot rebuild the world of " + path + ": " + doc->worldRefusal);
            return nullptr;
        }
        PrintError(command, "warning: " + path + ": " + doc->worldRefusal + "; the world is left empty");
        return doc;
    } catch (const ArchiveError& e) {
        PrintError(command, "cannot open " + path + ": " + e.Reason());
    } catch (const std::exception& e) {
        PrintError(command, "cannot open " + path + ": " + e.what());
    }
    // Both handlers print and fall through to here, so an exception from the open reaches the
    // caller as null.
    return nullptr;
}

bool SaveLevel(const char* command, CKELDODoc& doc, const std::string& path) {
    std::string error; // names the path
    if (doc.SaveFile(path, &error))
        return true;
    PrintError(command, "cannot write " + error);
    return false;
}

void PrintStatistics(CConstructiveBsp& world) {
    // Has to run before the prints, which read the counters straight from the world's fields.
    world.CollectStatistics();
    std::printf("Original Polygons: %d\n", world.insertedCount);
    std::printf("Splits: %d\n", world.splitCount);
    std::printf("Total Polygons: %d\n", world.totalCount);
    std::printf("Nodes: %d\n", world.nodeCount);
    std::printf("CoPlanar Nodes: %d\n", world.coplanarCount);
}

TerminalProgress::TerminalProgress() : shown_(isatty(STDERR_FILENO) != 0) {}

// Ends the row of dots so that the next message starts on a line of its own; without a step there
// is nothing to end.
TerminalProgress::~TerminalProgress() {
    if (shown_ && steps_ > 0)
        std::fputc('\n', stderr);
}

// The count advances only when shown_ is true, so elsewhere steps_ stays 0. With 250 steps, dots
// appear at 100 and 200.
void TerminalProgress::Step() {
    // One dot per hundred steps keeps a long rebuild visible without flooding the terminal.
    if (shown_ && ++steps_ % 100 == 0)
        std::fputc('.', stderr);
}

bool ParsedArgs::Has(const std::string& flag) const {
    return std::find(flags.begin(), flags.end(), flag) != flags.end();
}

// The first of several equal options wins. The pointer leads into this object's own list, so the
// ParsedArgs must outlive it; the same goes for the reference from RequiredOption.
const std::string* ParsedArgs::Option(const std::string& name) const {
    for (const auto& [key, value] : options)
        if (key == name)
            return &value;
    return nullptr;
}

void ParsedArgs::ExpectPositionals(size_t count, const char* message) const {
    if (positional.size() != count)
        throw UsageError{message};
}

const std::string& ParsedArgs::RequiredOption(const std::string& name, const char* message) const {
    const std::string* value = Option(name);
    if (!value)
        throw UsageError{message};
    return *value;
}

ParsedArgs ParseArgs(const std::vector<std::string>& args, const std::vector<std::string>& knownFlags,
                     const std::vector<std::string>& knownOptions) {
    ParsedArgs parsed;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // A lone "-" and an empty string count as positionals. Anything longer that starts with a
        // dash must be a known name, so "--" is refused as well.
        if (a.size() < 2 || a[0] != '-') {
            parsed.positional.push_back(a);
        } else if (std::find(knownFlags.begin(), knownFlags.end(), a) != knownFlags.end()) {
            parsed.flags.push_back(a);
        } else if (std::find(knownOptions.begin(), knownOptions.end(), a) != knownOptions.end()) {
            if (i + 1 >= args.size())
                throw UsageError{a + " needs a value"};
            // The next argument is taken as it stands, even with a leading dash, which lets "--eye
            // -10,0,64" through. The increment keeps the loop from reading it again.
            parsed.options.emplace_back(a, args[++i]);
        } else {
            throw UsageError{"unknown option " + a};
        }
    }
    return parsed;
}

namespace {

// The settings' default file name beside the level when it is there, else in the current
// folder when it is there, else none: a default nobody asked for is not missed aloud.
std::string BesideLevel(const std::string& level, const std::string& name) {
    // A bare "a.kld" has an empty parent path, so this becomes just the name, looked up in the
    // current folder.
    const std::filesystem::path beside = std::filesystem::path(level).parent_path() / name;
    // With an error code exists() does not throw; a folder that cannot be examined counts as not
    // having the file.
    std::error_code ec;
    if (std::filesystem::exists(beside, ec))
        return beside.string();
    return std::filesystem::exists(name, ec) ? name : std::string();
}

} // namespace

void UseTexturesFor(const std::string& level, const ParsedArgs& parsed) {
    Globals().palettePath =
        parsed.Option("--palette") ? *parsed.Option("--palette") : BesideLevel(level, "PALETTE.LMP");
    // Every --wad, in order, as the settings' list.
    std::string wads;
    // "--wad a.wad --wad b.wad" becomes "a.wad;b.wad". Option() would give the first one only, so
    // below it serves just to tell whether any was given.
    for (const auto& [name, value] : parsed.options)
        if (name == "--wad")
            wads += (wads.empty() ? "" : ";") + value;
    Globals().wadPath = parsed.Option("--wad") ? wads : BesideLevel(level, "MYWAD.WAD");
}

void PrintTextureProblems(const char* command, const CKELDODoc& doc, bool withMissing) {
    for (const std::string& problem : doc.settingsFilesMissing)
        PrintError(command, "warning: " + problem);
    for (const std::string& problem : doc.textureProblems)
        PrintError(command, "warning: " + problem);
    if (std::string missing = MissingTexturesMessage(doc.missingTextures); withMissing && !missing.empty())
        PrintError(command, "warning: " + missing);
}

void RebuildAsAsked(const ParsedArgs& parsed, CConstructiveBsp& world) {
    const bool water = parsed.Has("--water");
    // Destroyed on return, which ends the row of dots before the caller prints its statistics.
    TerminalProgress progress;
    if (parsed.Has("--optimal"))
        world.OptimalRebuild(&progress, water);
    else if (water)
        world.QuickRebuild(&progress, true);
}

} // namespace keldo::tool
