// SPDX-License-Identifier: GPL-2.0-or-later
#include "compile/CompilePlan.h"

#include "compile/ProgramSearch.h"
#include "compile/Variables.h"
#include "exchange/MapFile.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <unistd.h>

namespace keldo {

namespace fs = std::filesystem;

namespace {

// Turns a compile profile and a level into absolute paths and ready commands, then prepares the
// disk for them. PlanCompile drives a Planner, which fills plan and the variable list while adding
// each failure to the caller's problems; a plan comes back only if none were added.
// ExportForCompile takes such a plan and is the part that changes files.
bool IsFolder(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

// A path as the user wrote it, taken from the level's folder when relative.
std::string FromLevelFolder(const std::string& path, const std::string& levelFolder) {
    // With the level in /q/maps, "../out" becomes /q/out, while an absolute path is only
    // normalized.
    const fs::path p(path);
    return (p.is_absolute() ? p : fs::path(levelFolder) / p).lexically_normal().string();
}

// Normalizing keeps a trailing slash, so it is cut here: "/q/out/" and "/q/out" must compare equal
// when Step checks the working folder. A lone "/" stays.
std::string WithoutTrailingSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

// The setters must run in the order game, output, copy, and before Step: each expands its text
// with the variables defined so far, and OUT_DIR, MAP and BSP exist only after SetOutputFolder.
class Planner {
public:
    Planner(const CompileRequest& request, std::vector<std::string>& problems) : problems_(problems) {
        std::error_code ec;
        const fs::path level = fs::absolute(request.levelPath, ec).lexically_normal();
        plan.levelPath = level.string();
        // stem drops just the last extension, so "a.b.c" gives "a.b".
        plan.levelName = level.stem().string();
        plan.levelFolder = WithoutTrailingSlash(level.parent_path().string());
    }

    CompilePlan plan;

    void SetGameFolder(const std::string& folder) {
        // Without a game folder the variable is still listed, carrying a reason in place of a
        // value.
        if (folder.empty())
            variables_.push_back({"GAME_DIR", std::nullopt, "the profile sets no game folder"});
        else
            variables_.push_back({"GAME_DIR", FromLevelFolder(folder, plan.levelFolder), ""});
        variables_.push_back({"LEVEL_DIR", plan.levelFolder, ""});
        variables_.push_back({"LEVEL_NAME", plan.levelName, ""});
    }

    // The output folder may use the level's and the game's variables; the rest follow from it.
    void SetOutputFolder(const std::string& folder) {
        // A failed expansion has already been added to the problems. Going on with the level's
        // folder lets the later checks report theirs too.
        const std::string expanded = Expand(folder, "the output folder").value_or("");
        plan.outputFolder = expanded.empty()
                                ? plan.levelFolder
                                : WithoutTrailingSlash(FromLevelFolder(expanded, plan.levelFolder));
        // For level e1m1 and output folder /q/out this gives /q/out/e1m1.map, .bsp and .pts.
        const std::string base = plan.outputFolder + "/" + plan.levelName;
        plan.mapPath = base + ".map";
        plan.bspPath = base + ".bsp";
        plan.pointFilePath = base + ".pts";
        variables_.push_back({"OUT_DIR", plan.outputFolder, ""});
        variables_.push_back({"MAP", plan.mapPath, ""});
        variables_.push_back({"BSP", plan.bspPath, ""});
    }

    void SetCopyFolder(const std::string& folder) {
        // Leaves copyBspTo empty, which means no copy.
        if (folder.empty())
            return;
        const auto expanded = Expand(folder, "the copy of the .bsp");
        if (!expanded)
            return;
        plan.copyBspTo = WithoutTrailingSlash(FromLevelFolder(*expanded, plan.levelFolder));
        if (!IsFolder(plan.copyBspTo))
            problems_.push_back("the folder to copy the .bsp to does not exist: " + plan.copyBspTo);
    }

    // Checks program, arguments and working folder even after one has failed, so a single pass
    // reports them all. Each path that clears ok has also added a problem, which PlanCompile
    // relies on.
    std::optional<PlannedStep> Step(const CompileStep& step, const std::string& what) {
        PlannedStep planned;
        bool ok = true;
        const auto program = Expand(step.program, what);
        if (!program) {
            ok = false;
        } else if (program->empty()) {
            problems_.push_back(what + " has no program");
            ok = false;
        } else {
            planned.title = fs::path(*program).filename().string();
            std::string why;
            if (auto found = FindProgram(*program, plan.levelFolder, &why))
                planned.launch.program = *found;
            else {
                problems_.push_back(what + ": " + why);
                ok = false;
            }
        }
        std::string why;
        // Splitting comes before expanding, so a value with blanks stays one argument: "${MAP}
        // ${BSP}" gives two words even when the level's folder is "/my maps".
        if (const auto words = SplitArguments(step.arguments, &why)) {
            for (const std::string& word : *words) {
                if (auto expanded = Expand(word, what))
                    planned.launch.arguments.push_back(std::move(*expanded));
                else
                    ok = false;
            }
        } else {
            problems_.push_back(what + ": " + why);
            ok = false;
        }
        if (const auto folder = Expand(step.workingFolder, what)) {
            planned.launch.workingFolder =
                folder->empty() ? plan.outputFolder
                                : WithoutTrailingSlash(FromLevelFolder(*folder, plan.levelFolder));
            // The output folder is made by the export; any other must be there already.
            if (planned.launch.workingFolder != plan.outputFolder &&
                !IsFolder(planned.launch.workingFolder)) {
                problems_.push_back(what +
                                    ": the working folder does not exist: " + planned.launch.workingFolder);
                ok = false;
            }
        } else {
            ok = false;
        }
        if (!ok)
            return std::nullopt;
        return planned;
    }

private:
    std::optional<std::string> Expand(const std::string& text, const std::string& what) {
        std::string why;
        auto expanded = ExpandVariables(text, variables_, &why);
        if (!expanded)
            problems_.push_back(what + ": " + why);
        return expanded;
    }

    Variables variables_;
    // The caller's own list, which must outlive the planner.
    std::vector<std::string>& problems_;
};

// Uses the program as written, before expansion, so a step can be named even when expanding it
// fails.
std::string StepName(int number, const CompileStep& step) {
    std::string name = "step " + std::to_string(number);
    if (!step.program.empty())
        name += " (" + fs::path(step.program).filename().string() + ")";
    return name;
}

} // namespace

std::optional<CompilePlan> PlanCompile(const CompileProfile& profile, const CompileRequest& request,
                                       std::vector<std::string>& problems) {
    // The caller's list may already hold entries; only those added from here on refuse the plan.
    const size_t before = problems.size();
    // Checked first because the folders and file names are all derived from this path.
    if (request.levelPath.empty()) {
        problems.push_back("the level has no file yet: save it first, the compiled files are named after it");
        return std::nullopt;
    }
    Planner planner(request, problems);
    planner.SetGameFolder(profile.gameFolder);
    planner.SetOutputFolder(request.outputFolder.empty() ? profile.outputFolder : request.outputFolder);
    planner.SetCopyFolder(profile.copyBspTo);
    bool any = false;
    for (size_t i = 0; i < profile.steps.size(); ++i) {
        const CompileStep& step = profile.steps[i];
        if (!step.enabled)
            continue;
        any = true;
        // The number is the step's place in the profile, with switched-off steps counted: if the
        // first of three is off, the next is still "step 2".
        if (auto planned = planner.Step(step, StepName(static_cast<int>(i + 1), step)))
            planner.plan.steps.push_back(std::move(*planned));
    }
    if (!any)
        problems.push_back("the profile \"" + profile.name + "\" has no step to run");
    // A game step that fails adds a problem and so refuses the whole plan. In a plan that is
    // returned, an empty game means none was wanted.
    if (profile.runGame && request.withGame)
        planner.plan.game = planner.Step(profile.game, "the game");
    if (problems.size() != before)
        return std::nullopt;
    // A member is not moved from on return by itself, hence the explicit move.
    return std::move(planner.plan);
}

bool ExportForCompile(CKELDODoc& doc, const CompilePlan& plan, std::string* error) {
    std::error_code ec;
    // A folder that already exists is no error here.
    fs::create_directories(plan.outputFolder, ec);
    if (ec || !IsFolder(plan.outputFolder)) {
        if (error)
            *error = "cannot make the output folder " + plan.outputFolder + (ec ? ": " + ec.message() : "");
        return false;
    }
    // A missing point file is the normal case. Any other failure stops the export, since a stale
    // file would look like this compile's result.
    if (::unlink(plan.pointFilePath.c_str()) != 0 && errno != ENOENT) {
        if (error)
            *error = "cannot remove the old point file " + plan.pointFilePath + ": " + std::strerror(errno);
        return false;
    }
    // Comes last, so a failure above leaves any earlier .map untouched.
    return ExportMap(doc, plan.mapPath, error);
}

} // namespace keldo
