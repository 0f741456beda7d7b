// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string>
#include <vector>

namespace keldo {

// One program a compile runs: a path, or a name looked up on the PATH; its argument line with
// ${...} variables; and the folder it runs in (empty: the output folder).
struct CompileStep {
    std::string program;
    std::string arguments;
    std::string workingFolder;
    bool enabled = true;
    bool operator==(const CompileStep&) const = default;
};

// A named way of compiling a level: the steps in order, where the exported .map and the
// compiled files go (empty: beside the level), where the .bsp is copied afterwards (empty:
// nowhere), the game folder ${GAME_DIR} stands for, and the game to start at the end.
struct CompileProfile {
    std::string name;
    std::vector<CompileStep> steps;
    std::string outputFolder;
    std::string copyBspTo;
    std::string gameFolder;
    bool runGame = false;
    CompileStep game;
    bool operator==(const CompileProfile&) const = default;
};

// The profiles the user keeps, and the one run last (what F9 runs again).
struct ProfileSet {
    std::vector<CompileProfile> profiles;
    std::string last;
    bool operator==(const ProfileSet&) const = default;

    // The profile of that name, or null.
    CompileProfile* Find(const std::string& name);
    const CompileProfile* Find(const std::string& name) const;
    // The last profile run when it still exists, else the first; null only when there is none.
    const CompileProfile* Last() const;
};

// The profile every user starts with: qbsp, light and vis from the PATH, in that order, the
// .map and the compiled files beside the level, no copy, the game step prepared but off.
CompileProfile DefaultProfile();
inline constexpr const char* kDefaultProfileName = "Quake";

// Profile names are what the file and the dialog list them by: not empty, no line break and
// no "]" (which ends a name in the file), no blanks around them, and each used once.
// Answers the reason a name cannot be given to the profile at index (-1 for a new one), or "".
std::string ProfileNameProblem(const ProfileSet& set, const std::string& name, int index);
// "NAME (copy)", "NAME (copy 2)", ... : the first such name not yet used (a copy's name
// counts on from the name it was copied from).
std::string CopyName(const ProfileSet& set, const std::string& name);

// Edits of the dialog. Each answers the reason it was refused, or "" when done.
std::string AddProfile(ProfileSet& set, const std::string& name); // a new default profile
std::string CopyProfile(ProfileSet& set, int index);              // appended after the others
std::string RenameProfile(ProfileSet& set, int index, const std::string& name);
// The last remaining profile cannot go: a compile always has one to run.
std::string DeleteProfile(ProfileSet& set, int index);

} // namespace keldo
