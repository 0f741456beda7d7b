// SPDX-License-Identifier: GPL-2.0-or-later
// Working a profile out for a level: variables, programs, folders, and everything refused.

#include "compile/CompilePlan.h"
#include "document/Document.h"
#include "platform/Files.h"
#include "support/StandInPrograms.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace keldo {
namespace {

using test::ScopedEnvironment;

struct PlanFixture : ::testing::Test {
    test::TempDir dir;
    std::string levels = dir.File("my levels");
    std::string bin = dir.File("bin");
    CompileRequest request;
    // The folder name has a blank and the level name has quotes as well, so careless splitting or
    // quoting would show up in the results. The level file itself is not written: plans are made
    // from its path alone.
    void SetUp() override {
        std::filesystem::create_directories(levels);
        std::filesystem::create_directories(bin);
        request.levelPath = levels + "/it's \"big\".kld";
    }
    // Returns the script's full path, ready to be used as a step's program.
    std::string StandIn(const std::string& name) { return test::WriteStandIn(dir, "bin/" + name, "exit 0"); }
    // For profiles that must be refused: a plan coming back fails the test. The list starts empty
    // on each call, so messages from one profile do not mix with those of the next.
    std::vector<std::string> Problems(const CompileProfile& profile) {
        std::vector<std::string> problems;
        EXPECT_FALSE(PlanCompile(profile, request, problems));
        return problems;
    }
};

TEST_F(PlanFixture, TheDefaultProfileFindsItsProgramsOnThePathAndNamesFilesAfterTheLevel) {
    for (const char* name : {"qbsp", "light", "vis"})
        StandIn(name);
    // The search has to pass over a folder that does not exist and go on to bin. Since bin comes
    // before /usr/bin, compilers installed on the machine cannot be picked up instead.
    ScopedEnvironment path("PATH", "/nonexistent:" + bin + ":/usr/bin");
    std::vector<std::string> problems;
    const auto plan = PlanCompile(DefaultProfile(), request, problems);
    ASSERT_TRUE(plan) << (problems.empty() ? "" : problems[0]);
    // The map, .bsp and point file share the level's path without its .kld ending.
    const std::string base = levels + "/it's \"big\"";
    EXPECT_EQ(plan->levelName, "it's \"big\"");
    EXPECT_EQ(plan->levelFolder, levels);
    EXPECT_EQ(plan->outputFolder, levels);
    EXPECT_EQ(plan->mapPath, base + ".map");
    EXPECT_EQ(plan->bspPath, base + ".bsp");
    EXPECT_EQ(plan->pointFilePath, base + ".pts");
    ASSERT_EQ(plan->steps.size(), 3u);
    EXPECT_EQ(plan->steps[0].title, "qbsp");
    EXPECT_EQ(plan->steps[0].launch.program, bin + "/qbsp");
    // The level's name with blanks and quotes is one argument, exactly as it is.
    EXPECT_EQ(plan->steps[0].launch.arguments, (std::vector<std::string>{base + ".map", base + ".bsp"}));
    EXPECT_EQ(plan->steps[1].launch.arguments, std::vector<std::string>{base + ".bsp"});
    EXPECT_EQ(plan->steps[2].launch.workingFolder, levels);
    // The default profile has runGame off and no copy folder, so both parts of the plan stay
    // empty.
    EXPECT_FALSE(plan->game);
    EXPECT_TRUE(plan->copyBspTo.empty());
}

TEST_F(PlanFixture, EveryVariableAndFolderOfAFullProfile) {
    const std::string game = dir.File("quake");
    std::filesystem::create_directories(game + "/id1/maps");
    // A step's working folder has to exist at planning time, so it is made here. The output folder
    // build/e1m1 is not made, and the plan still succeeds: creating it is left to the export.
    std::filesystem::create_directories(levels + "/work");
    CompileProfile p;
    p.name = "Full";
    p.outputFolder = "build/${LEVEL_NAME}"; // relative: from the level's folder
    p.gameFolder = game;
    // The slash at the end is dropped in the plan, which gives game + "/id1/maps".
    p.copyBspTo = "${GAME_DIR}/id1/maps/";
    // The first step uses each of the six variables once, and $$ stands for a plain dollar sign.
    // Its working folder "work" is relative, so it is taken from the level's folder.
    p.steps = {
        {StandIn("tool"), "${MAP} ${BSP} ${LEVEL_DIR} ${LEVEL_NAME} ${GAME_DIR} ${OUT_DIR} $$", "work", true},
        {"../bin/tool", "", "${LEVEL_DIR}", true}, // relative program: from the level's folder
        {"no-such-program", "", "", false}};       // off: not even looked for
    p.runGame = true;
    p.game = {StandIn("quake-engine"), "-basedir ${GAME_DIR} +map ${LEVEL_NAME}", "${GAME_DIR}", true};
    request.levelPath = levels + "/e1m1.kld";
    std::vector<std::string> problems;
    const auto plan = PlanCompile(p, request, problems);
    ASSERT_TRUE(plan) << (problems.empty() ? "" : problems[0]);
    const std::string out = levels + "/build/e1m1";
    EXPECT_EQ(plan->outputFolder, out);
    EXPECT_EQ(plan->mapPath, out + "/e1m1.map");
    EXPECT_EQ(plan->copyBspTo, game + "/id1/maps");
    // The step that is off leaves no entry, so the plan's indexes can differ from the profile's.
    ASSERT_EQ(plan->steps.size(), 2u);
    // The level's folder is called "my levels", yet it stays one argument: a blank inside a
    // variable's value does not split it.
    EXPECT_EQ(plan->steps[0].launch.arguments, (std::vector<std::string>{out + "/e1m1.map", out + "/e1m1.bsp",
                                                                         levels, "e1m1", game, out, "$"}));
    EXPECT_EQ(plan->steps[0].launch.workingFolder, levels + "/work");
    // The ".." is resolved, so "my levels/../bin/tool" becomes a plain path in bin.
    EXPECT_EQ(plan->steps[1].launch.program, bin + "/tool");
    EXPECT_EQ(plan->steps[1].launch.workingFolder, levels);
    ASSERT_TRUE(plan->game);
    EXPECT_EQ(plan->game->launch.arguments, (std::vector<std::string>{"-basedir", game, "+map", "e1m1"}));
    EXPECT_EQ(plan->game->launch.workingFolder, game);

    // keldo-tool leaves the game out and may choose the output folder.
    request.withGame = false;
    // A folder set in the request wins over the profile's own output folder, and the file names
    // still come from the level.
    request.outputFolder = dir.File("elsewhere");
    const auto tool = PlanCompile(p, request, problems);
    ASSERT_TRUE(tool);
    EXPECT_FALSE(tool->game);
    EXPECT_EQ(tool->bspPath, dir.File("elsewhere") + "/e1m1.bsp");
}

TEST_F(PlanFixture, EveryProblemIsReportedAtOnceAndNothingRuns) {
    const std::string ok = StandIn("ok");
    const std::string notExecutable = dir.File("bin/plain");
    ASSERT_TRUE(WriteFileAtomically(notExecutable, "data", nullptr));
    CompileProfile p;
    p.name = "Broken";
    p.copyBspTo = dir.File("no-such-folder");
    // Each step has a single fault, so each adds a single message. A program with a slash in it is
    // checked as a path, as in step 3; a bare name, as in step 6, is looked up on the PATH.
    p.steps = {
        {"", "${MAP}", "", true},
        {ok, "${NOPE} ${MAP}", "", true},
        {bin + "/missing", "", "", true},
        {notExecutable, "", "", true},
        {bin, "", "", true},
        {"qbsp-nowhere", "", "", true},
        {ok, "\"unclosed", "", true},
        {ok, "", dir.File("gone"), true},
        {ok, "+map ${GAME_DIR}", "", true},
    };
    ScopedEnvironment path("PATH", bin);
    // The copy folder's problem comes first, then the steps in order, numbered from 1 and named
    // after the program's file name. Step 1 has no program and so no name in brackets.
    const std::vector<std::string> expected = {
        "the folder to copy the .bsp to does not exist: " + dir.File("no-such-folder"),
        "step 1 has no program",
        "step 2 (ok): unknown variable ${NOPE}",
        "step 3 (missing): program not found: " + bin + "/missing",
        "step 4 (plain): the program " + notExecutable + " is not executable",
        "step 5 (bin): the program " + bin + " is a folder",
        "step 6 (qbsp-nowhere): program not found: qbsp-nowhere (not on the PATH)",
        "step 7 (ok): the quote \" at column 1 is not closed in \"\"unclosed\"",
        "step 8 (ok): the working folder does not exist: " + dir.File("gone"),
        "step 9 (ok): ${GAME_DIR} has no value: the profile sets no game folder",
    };
    EXPECT_EQ(Problems(p), expected);

    CompileProfile none;
    none.name = "Idle";
    // A profile whose steps are all off is refused, even though its program exists.
    none.steps = {{ok, "", "", false}};
    EXPECT_EQ(Problems(none), std::vector<std::string>{"the profile \"Idle\" has no step to run"});

    request.levelPath.clear();
    // The PATH still holds only bin, where qbsp, light and vis are absent. A count of one shows
    // that the missing level name is reported alone, without those three.
    EXPECT_EQ(Problems(DefaultProfile()).size(), 1u); // a level never saved has no name yet
}

TEST_F(PlanFixture, TheExportMakesTheFolderAndClearsAnOldLeak) {
    CompileProfile p;
    p.name = "Export";
    p.outputFolder = "out/maps";
    p.steps = {{StandIn("ok"), "", "", true}};
    request.levelPath = levels + "/level.kld";
    std::vector<std::string> problems;
    const auto plan = PlanCompile(p, request, problems);
    ASSERT_TRUE(plan);
    std::filesystem::create_directories(plan->outputFolder);
    // A point file left by an earlier compile. If the export did not remove it, it could be taken
    // for a leak in the new one.
    ASSERT_TRUE(WriteFileAtomically(plan->pointFilePath, "0 0 0\n", nullptr));

    CKELDODoc doc;
    std::string error;
    ASSERT_TRUE(ExportForCompile(doc, *plan, &error)) << error;
    EXPECT_FALSE(std::filesystem::exists(plan->pointFilePath));
    const auto map = ReadWholeFile(plan->mapPath, nullptr);
    ASSERT_TRUE(map);
    // A newly made document still exports its worldspawn entity, so the map is not empty.
    EXPECT_NE(map->find("\"classname\" \"worldspawn\""), std::string::npos);

    // An output folder that cannot be made stops before anything is written.
    CompilePlan blocked = *plan;
    // The map is a regular file by now, so no folder can be made beneath it.
    blocked.outputFolder = plan->mapPath + "/sub";
    EXPECT_FALSE(ExportForCompile(doc, blocked, &error));
    EXPECT_NE(error.find("cannot make the output folder"), std::string::npos) << error;
}

} // namespace
} // namespace keldo
