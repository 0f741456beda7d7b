// SPDX-License-Identifier: GPL-2.0-or-later
// keldo-tool compile on the sample level, with stand-in compilers written for the tests.

#include "ToolRun.h"
#include "compile/PointFile.h"
#include "compile/ProfileFile.h"
#include "compile/ProgramSearch.h"
#include "platform/Files.h"
#include "support/StandInPrograms.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace keldo {
namespace {

using test::Quoted;
using test::Tool;
using test::ToolRun;

// Runs the tool's compile command and checks its exit status, its two output streams and the files
// it leaves. SetUp makes a sample level and writes small scripts in place of qbsp, light and vis;
// they print their arguments, and the last two also log their runs. A test can write a script
// again under the same name to make that step fail or leak. Status 0 means success, 1 a failed
// compile and 2 a wrong command line. The last test uses a real compiler, if there is one, on
// rooms built by RoomMap.
struct CompileCommand : ::testing::Test {
    test::TempDir dir;
    std::string level, out;
    std::string qbsp, light, vis;

    void SetUp() override {
        ASSERT_EQ(Tool("make-sample-data " + Quoted(dir.path().string())).status, 0);
        level = dir.File("LEVEL.kld");
        // The folder name has a space in it, so a path passed on without quoting would break in
        // two and fail the tests.
        out = dir.File("out dir");
        // qbsp writes the .bsp it is given and says what it read; light and vis say what they got.
        qbsp = test::WriteStandIn(dir, "qbsp",
                                  "echo \"qbsp read $(grep -c '^{' \"$1\") blocks\"; printf BSP > \"$2\"");
        // light prints to stderr and vis to stdout, so the tests can see that each stream is
        // passed on as itself. Both append to "ran" beside the .bsp, which records the order of
        // the steps.
        light = test::WriteStandIn(dir, "light",
                                   "echo \"light $*\" >&2; echo light >> \"$(dirname \"$1\")/ran\"");
        vis = test::WriteStandIn(dir, "vis", "echo \"vis $*\"; echo vis >> \"$(dirname \"$1\")/ran\"");
    }
    // Starts with a space because it is appended straight after the level's name.
    std::string Programs() const {
        return " --qbsp " + Quoted(qbsp) + " --light " + Quoted(light) + " --vis " + Quoted(vis);
    }
    // A missing file reads as an empty string, so "" means that neither light nor vis logged a run
    // in the out folder.
    std::string Ran() const { return ReadWholeFile(out + "/ran", nullptr).value_or(""); }
};

TEST_F(CompileCommand, TheSampleLevelCompilesWithTheStepsInOrderAndTheirOutputPassedThrough) {
    const ToolRun r = Tool("compile " + Quoted(level) + Programs() + " --out " + Quoted(out));
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string bsp = out + "/LEVEL.bsp";
    // rfind with position 0 matches only at the start, so the compiler's output must come first on
    // stdout. The tool's own progress lines go to stderr, as the "Step 3 of 3" check shows.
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
    // Without --out the log would be beside the level, so its absence shows that neither light nor
    // vis was started.
    EXPECT_FALSE(std::filesystem::exists(dir.File("ran")));
}

TEST_F(CompileCommand, AFailingStepOrAMissingProgramFailsTheCompile) {
    // Replaces the script from SetUp under the same name, so the path that Programs() passes now
    // leads to the failing one.
    test::WriteStandIn(dir, "light", "echo 'ERROR: no lights' >&2; exit 2");
    ToolRun r = Tool("compile " + Quoted(level) + Programs() + " --out " + Quoted(out));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("step 2 (light) failed: exit status 2"), std::string::npos) << r.err;
    EXPECT_EQ(Ran(), ""); // vis never ran

    r = Tool("compile " + Quoted(level) + " --qbsp " + Quoted(dir.File("nowhere/qbsp")) +
             " --light none --vis none");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("program not found: " + dir.File("nowhere/qbsp")), std::string::npos) << r.err;

    // A command line that cannot be right gives 2: no level, qbsp left out, or a profile together
    // with an option for a single step. A level that does not exist is a failure of the run and
    // gives 1.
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
    // The status is 1 although every program succeeded, because the leak is recognised by the
    // point file. The script turns LEVEL.map into LEVEL.pts, and its three lines are the 3 points
    // of the message.
    const ToolRun r = Tool("compile " + Quoted(level) + Programs() + " --out " + Quoted(out));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("leak: " + out + "/LEVEL.pts (3 points)\n"), std::string::npos) << r.err;

    // The next compile does not see the old leak.
    test::WriteStandIn(dir, "qbsp", "printf BSP > \"$2\"");
    // This qbsp writes no point file, so a .pts from the run before must not be taken for a new
    // leak.
    EXPECT_EQ(Tool("compile " + Quoted(level) + Programs() + " --out " + Quoted(out)).status, 0);
}

TEST_F(CompileCommand, ANamedProfileComesFromTheEditorsSettings) {
    // Has to be set before DefaultProfilesPath() is used, so that the profiles are saved in the
    // temporary folder and the tool looks for them there, away from the user's own settings.
    test::ScopedEnvironment config("XDG_CONFIG_HOME", dir.File("config"));
    CompileProfile ci = DefaultProfile();
    ci.name = "CI build";
    // The placeholders are filled in for each compile: ${LEVEL_DIR} is the level's folder, so
    // ${BSP} becomes ci/LEVEL.bsp below it, as the check of vis's output shows.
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

    // An unknown profile can only be noticed after the saved profiles are read, and it gives 1,
    // not the 2 of a wrong command line.
    r = Tool("compile " + Quoted(level) + " --profile Nope");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("no compile profile named \"Nope\""), std::string::npos) << r.err;
}

// The real compiler, when there is one: KELDO_QBSP, or qbsp on the PATH.
std::string RealQbsp() {
    // A variable that is set but empty counts as not set. A given path is returned without a look
    // at the disk, so a wrong one makes the test fail instead of skipping it.
    if (const char* given = std::getenv("KELDO_QBSP"); given && *given)
        return given;
    std::string error;
    return FindProgram("qbsp", "", &error).value_or("");
}

// A box room of six slabs around a player start, in Quake's axes; leaking, one wall has a gap.
std::string RoomMap(bool leaking) {
    // Takes the lower and the upper corner and writes one brush of six faces. Each lower
    // coordinate must be less than the upper one, or the faces would not enclose a solid.
    auto box = [](int x0, int y0, int z0, int x1, int y1, int z1) {
        auto face = [](int ax, int ay, int az, int bx, int by, int bz, int cx, int cy, int cz) {
            return "( " + std::to_string(ax) + " " + std::to_string(ay) + " " + std::to_string(az) + " ) ( " +
                   std::to_string(bx) + " " + std::to_string(by) + " " + std::to_string(bz) + " ) ( " +
                   std::to_string(cx) + " " + std::to_string(cy) + " " + std::to_string(cz) +
                   " ) brick1 0 0 0 1 1\n";
        };
        // The order of the three points decides which way a face looks. For x0 the steps from the
        // first point are (0, 1, 0) and (0, 0, 1), whose cross product (1, 0, 0) points into the
        // box; outward is the opposite. The other five faces keep to the same rule, and swapping
        // two points would turn a face inside out.
        return "{\n" + face(x0, y0, z0, x0, y0 + 1, z0, x0, y0, z0 + 1) +
               face(x1, y0, z0, x1, y0, z0 + 1, x1, y0 + 1, z0) +
               face(x0, y0, z0, x0, y0, z0 + 1, x0 + 1, y0, z0) +
               face(x0, y1, z0, x0 + 1, y1, z0, x0, y1, z0 + 1) +
               face(x0, y0, z0, x0 + 1, y0, z0, x0, y0 + 1, z0) +
               face(x0, y0, z1, x0, y0 + 1, z1, x0 + 1, y0, z1) + "}\n";
    };
    std::string map = "{\n\"classname\" \"worldspawn\"\n";
    // Floor and ceiling, each 16 thick. The space inside runs from -256 to 256 in x and y and from
    // 0 to 192 in z, and the slabs meet without gaps.
    map += box(-272, -272, -16, 272, 272, 0) + box(-272, -272, 192, 272, 272, 208);
    map += box(-272, -272, 0, -256, 272, 192) + box(-256, -272, 0, 256, -256, 192) +
           box(-256, 256, 0, 256, 272, 192);
    // The leaking wall is two pieces that end at y = -32 and begin again at y = 32, which leaves
    // an opening 64 wide over the full height.
    map += leaking ? box(256, -272, 0, 272, -32, 192) + box(256, 32, 0, 272, 272, 192)
                   : box(256, -272, 0, 272, 272, 192);
    // The first brace closes the worldspawn, after its brushes. The player start has to lie inside
    // the room, since a leak is a way from an entity to the outside.
    return map + "}\n{\n\"classname\" \"info_player_start\"\n\"origin\" \"-128 64 40\"\n}\n";
}

TEST_F(CompileCommand, TheRealCompilerFindsTheLeakOfALeakingRoom) {
    // Hides the fixture's member of the same name, so the command below runs the real compiler and
    // not the script.
    const std::string qbsp = RealQbsp();
    if (qbsp.empty())
        GTEST_SKIP() << "no Quake compiler (set KELDO_QBSP or put qbsp on the PATH)";
    // The sealed room is the counterpart: without it, a tool that reported a leak for each compile
    // would pass.
    for (bool leaking : {false, true}) {
        const std::string name = leaking ? "leaky" : "sealed";
        ASSERT_TRUE(WriteFileAtomically(dir.File(name + ".map"), RoomMap(leaking), nullptr));
        // compile works on the editor's own format, so the map is imported first.
        ASSERT_EQ(
            Tool("import-map " + Quoted(dir.File(name + ".map")) + " -o " + Quoted(dir.File(name + ".kld")))
                .status,
            0);
        const ToolRun r = Tool("compile " + Quoted(dir.File(name + ".kld")) + " --qbsp " + Quoted(qbsp) +
                               " --light none --vis none --out " + Quoted(out));
        const std::string pts = out + "/" + name + ".pts";
        if (!leaking) {
            EXPECT_EQ(r.status, 0) << r.out << r.err;
            EXPECT_TRUE(std::filesystem::exists(out + "/sealed.bsp"));
            continue;
        }
        EXPECT_EQ(r.status, 1);
        std::string error;
        const auto points = ReadPointFile(pts, &error);
        // Stops here if the file cannot be read, because the checks below use the points.
        ASSERT_TRUE(points) << error;
        EXPECT_NE(r.err.find("leak: " + pts + " (" + std::to_string(points->size()) + " points)"),
                  std::string::npos)
            << r.err;
        // The path starts at the player start, in the editor's axes (Quake's z is its y).
        EXPECT_EQ(points->front(), (Vector3{-128, 40, 64}));
    }
}

} // namespace
} // namespace keldo
