// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "compile/ChildProcess.h"
#include "compile/CompileProfile.h"

#include <optional>
#include <string>
#include <vector>

namespace keldo {

class CKELDODoc;

// One program of a compile, ready to start: its title in the log (the program's file name)
// and what to start, every variable expanded.
struct PlannedStep {
    std::string title;
    ProcessLaunch launch;
};

// A profile worked out for one level: where everything goes and the programs to run.
struct CompilePlan {
    std::string levelPath;    // absolute
    std::string levelName;    // ${LEVEL_NAME}: the level file's name without its extension
    std::string levelFolder;  // ${LEVEL_DIR}
    std::string outputFolder; // ${OUT_DIR}: where the .map, the .bsp and the point file go
    std::string mapPath;      // ${MAP}
    std::string bspPath;      // ${BSP}
    std::string pointFilePath;
    std::string copyBspTo; // a folder, or empty for no copy
    std::vector<PlannedStep> steps;
    std::optional<PlannedStep> game;
};

struct CompileRequest {
    std::string levelPath;
    std::string outputFolder; // when set, replaces the profile's
    bool withGame = true;     // false leaves the game out whatever the profile says
};

// The names a step may use, for the dialog's help.
inline constexpr const char* kCompileVariableNames[] = {"MAP",        "BSP",      "LEVEL_DIR",
                                                        "LEVEL_NAME", "GAME_DIR", "OUT_DIR"};

// Works the profile out for the level before anything runs: every variable expanded, every
// program found, every folder checked. Answers nothing when something is wrong, with every
// reason in problems, so the user sees them all at once and nothing half-runs.
std::optional<CompilePlan> PlanCompile(const CompileProfile& profile, const CompileRequest& request,
                                       std::vector<std::string>& problems);

// Makes the output folder, removes the point file an earlier compile left there (the compilers'
// own output, which would otherwise report an old leak), and writes the level's .map through the
// normal export. False with the reason in error.
bool ExportForCompile(CKELDODoc& doc, const CompilePlan& plan, std::string* error);

} // namespace keldo
