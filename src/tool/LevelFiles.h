// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "document/Document.h"

#include <memory>
#include <string>
#include <vector>

namespace keldo::tool {

// Whether a command's output comes from the level's world.
enum class WorldUse { NotNeeded, Needed };

// Opens a level the way the editor's Open does (read, then the quick rebuild). On failure
// prints "keldo-tool COMMAND: cannot open FILE: REASON" to standard error and answers null.
// What the level was opened without is printed as warnings; a brush the rebuild could not
// take fails the open of a command that needs the world ("cannot rebuild the world of FILE:
// brush N ...") and is a warning for the others, which go on with an empty world.
std::unique_ptr<CKELDODoc> LoadLevel(const char* command, const std::string& path,
                                     WorldUse use = WorldUse::Needed);
// Saves a level; on failure prints "keldo-tool COMMAND: cannot write PATH: REASON" and answers
// false.
bool SaveLevel(const char* command, CKELDODoc& doc, const std::string& path);

// Prints "keldo-tool COMMAND: MESSAGE" to standard error.
void PrintError(const char* command, const std::string& message);
// The same, answering the exit status of a bad input file.
int BadInput(const char* command, const std::string& message);

// Prints the world's statistics, one "Label: N" a line.
void PrintStatistics(CConstructiveBsp& world);

// Progress dots on standard error, only when it is a terminal.
class TerminalProgress : public Progress {
public:
    TerminalProgress();
    ~TerminalProgress() override;
    void Step() override;

private:
    bool shown_;
    long long steps_ = 0;
};

// Splits arguments into positionals and flags; options that take a value are given by name.
struct ParsedArgs {
    std::vector<std::string> positional;
    std::vector<std::string> flags;
    std::vector<std::pair<std::string, std::string>> options;

    bool Has(const std::string& flag) const;
    const std::string* Option(const std::string& name) const;

    // Throw UsageError with the message unless there are exactly `count` positionals, or unless
    // the option was given.
    void ExpectPositionals(size_t count, const char* message) const;
    const std::string& RequiredOption(const std::string& name, const char* message) const;
};
// Throws UsageError for an unknown flag or an option without its value.
ParsedArgs ParseArgs(const std::vector<std::string>& args, const std::vector<std::string>& knownFlags,
                     const std::vector<std::string>& knownOptions);

// The palette and WADs of a level about to be opened, besides those its "wad" key names (its
// texture set is loaded when it is opened, from the settings' paths): --palette and every
// --wad when given, otherwise PALETTE.LMP and MYWAD.WAD beside the level where they are, or in
// the working folder, or none.
void UseTexturesFor(const std::string& level, const ParsedArgs& parsed);
// Prints what loading the level's textures found wrong (missing or unreadable files, textures
// no WAD holds, unless the command names them itself) as warnings.
void PrintTextureProblems(const char* command, const CKELDODoc& doc, bool withMissing = true);

// After the open's quick rebuild, rebuilds the world as --optimal and --water ask, the way the
// BSP manager would, with progress on a terminal; without either the open's rebuild stands.
void RebuildAsAsked(const ParsedArgs& parsed, CConstructiveBsp& world);

} // namespace keldo::tool
