// keldo-tool compile on the sample level, with stand-in compilers written for the tests.

#include "ToolRun.h"
#include "compile/ProfileFile.h"
#include "platform/Files.h"
#include "support/StandInPrograms.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace keldo {
namespace {

using test::Quoted;
using test::Tool;
using test::ToolRun;

struct CompileCommand : ::testing::Test {
    test::TempDir dir;
    std::string level, out;
    std::string qbsp, light, vis;

    void SetUp() override {
        ASSERT_EQ(Tool("make-sample-data " + Quoted(dir.path().string())).status, 0);
        level = dir.File("LEVEL.kld");
        out = dir.File("out dir");
        // qbsp writes the .bsp it is given and says what it read; light and vis say what they got.
        qbsp = test::WriteStandIn(dir, "qbsp",
                                  "echo \"qbsp read $(grep -c '^{' \"$1\") blocks\"; printf BSP > \"$2\"");
        light = test::WriteStandIn(dir, "light",
                                   "echo \"light $*\" >&2; echo light >> \"$(dirname \"$1\")/ran\"");
        vis = test::WriteStandIn(dir, "vis", "echo \"vis $*\"; echo vis >> \"$(dirname \"$1\")/ran\"");
    }
    std::string Programs() const {
        return " --qbsp " + Quoted(qbsp) + " --light " + Quoted(light) + " --vis " + Quoted(vis);
    }
    std::string Ran() const { return ReadWholeFile(out + "/ran", nullptr).value_or(""); }
};

TEST_F(CompileCommand, TheSampleLevelCompilesWithTheStepsInOrderAndTheirOutputPassedThrough) {
    const ToolRun r = Tool("compile " + Quoted(level) + Programs() + " --out " + Quoted(out));
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string bsp = out + "/LEVEL.bsp";
    EXPECT_EQ(r.out.rfind("qbsp read ", 0), 0u) << r.out;
    EXPECT_NE(r.out.find("vis " + bsp + "\n"), std::string::npos) << r.out;
    EXPECT_NE(r.err.find("light " + bsp + "\n"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("Step 3 of 3: vis"), std::string::npos) << r.err;
    EXPECT_EQ(Ran(), "light\nvis\n");
    EXPECT_TRUE(std::filesystem::exists(out + "/LEVEL.map"));
    EXPECT_EQ(ReadWholeFile(bsp, nullptr).value_or(""), "BSP");
    EXPECT_EQ(r.err.find("leak"), std::string::npos);

    // "none" leaves a step out; without --out the files go beside the level.
    const ToolRun beside =
        Tool("compile " + Quoted(level) + " --qbsp " + Quoted(qbsp) + " --light none --vis none");
    ASSERT_EQ(beside.status, 0) << beside.err;
    EXPECT_TRUE(std::filesystem::exists(dir.File("LEVEL.bsp")));
    EXPECT_FALSE(std::filesystem::exists(dir.File("ran")));
}

TEST_F(CompileCommand, AFailingStepOrAMissingProgramFailsTheCompile) {
    test::WriteStandIn(dir, "light", "echo 'ERROR: no lights' >&2; exit 2");
    ToolRun r = Tool("compile " + Quoted(level) + Programs() + " --out " + Quoted(out));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("step 2 (light) failed: exit status 2"), std::string::npos) << r.err;
    EXPECT_EQ(Ran(), ""); // vis never ran

    r = Tool("compile " + Quoted(level) + " --qbsp " + Quoted(dir.File("nowhere/qbsp")) +
             " --light none --vis none");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("program not found: " + dir.File("nowhere/qbsp")), std::string::npos) << r.err;

    EXPECT_EQ(Tool("compile").status, 2);
    EXPECT_EQ(Tool("compile " + Quoted(level) + " --qbsp none").status, 2);
    EXPECT_EQ(Tool("compile " + Quoted(level) + " --profile Quake --vis none").status, 2);
    EXPECT_EQ(Tool("compile " + Quoted(dir.File("missing.kld"))).status, 1);
}

TEST_F(CompileCommand, ALeakIsReportedWithItsPointFile) {
    // Like the real compiler without -leaktest: the point file, a .bsp all the same, success.
    test::WriteStandIn(
        dir, "qbsp",
        "printf '0 0 0\\n2 0 0\\n4 0 0\\n' > \"${1%.map}.pts\"; printf BSP > \"$2\"; echo leaked");
    const ToolRun r = Tool("compile " + Quoted(level) + Programs() + " --out " + Quoted(out));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("leak: " + out + "/LEVEL.pts (3 points)\n"), std::string::npos) << r.err;

    // The next compile does not see the old leak.
    test::WriteStandIn(dir, "qbsp", "printf BSP > \"$2\"");
    EXPECT_EQ(Tool("compile " + Quoted(level) + Programs() + " --out " + Quoted(out)).status, 0);
}

TEST_F(CompileCommand, ANamedProfileComesFromTheEditorsSettings) {
    test::ScopedEnvironment config("XDG_CONFIG_HOME", dir.File("config"));
    CompileProfile ci = DefaultProfile();
    ci.name = "CI build";
    ci.outputFolder = "${LEVEL_DIR}/ci";
    ci.steps = {{qbsp, "${MAP} ${BSP}", "", true}, {vis, "-fast ${BSP}", "", true}};
    ci.runGame = true; // keldo-tool never starts the game
    ci.game = {test::WriteStandIn(dir, "quake", "echo playing"), "", "", true};
    std::string error;
    ASSERT_TRUE(SaveProfiles(DefaultProfilesPath(), ProfileSet{{DefaultProfile(), ci}, ""}, &error)) << error;

    ToolRun r = Tool("compile " + Quoted(level) + " --profile 'CI build'");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("vis -fast " + dir.File("ci/LEVEL.bsp")), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("playing"), std::string::npos);

    r = Tool("compile " + Quoted(level) + " --profile Nope");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("no compile profile named \"Nope\""), std::string::npos) << r.err;
}

} // namespace
} // namespace keldo
