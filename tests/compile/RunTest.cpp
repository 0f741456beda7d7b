// SPDX-License-Identifier: GPL-2.0-or-later
// Running a plan's steps as child processes, with stand-in compilers written for the tests.

#include "compile/CompileRun.h"
#include "platform/Files.h"
#include "support/StandInPrograms.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

namespace keldo {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Runs plans made of small shell scripts and checks their order, output, failures and cancelling.
// The recorder collects what a run reports, while the fixture writes the scripts, builds plans
// around them and polls a run to its end. A run is started with Start and moves forward through
// repeated Poll calls, which return true while it is still going; its state and failure text are
// read afterwards. Runs in the same test usually share one recorder, so text and notes from an
// earlier run are still there when a later one is checked.
struct Recorder final : CompileEvents {
    std::string out, err;
    std::vector<std::string> notes;
    std::vector<std::pair<int, int>> started; // index, count
    void StepStarted(int index, int count, const PlannedStep&) override {
        started.emplace_back(index, count);
    }
    // Output may come in pieces of any size, so it is joined per stream and the tests compare the
    // whole text.
    void Output(OutputStream s, std::string_view text) override {
        (s == OutputStream::Out ? out : err) += text;
    }
    void Note(LogLineKind, const std::string& text) override { notes.push_back(text); }
    // Looks for part of a note, in the notes of all runs that used this recorder.
    bool Noted(const std::string& part) const {
        for (const std::string& n : notes)
            if (n.find(part) != std::string::npos)
                return true;
        return false;
    }
};

struct RunFixture : ::testing::Test {
    test::TempDir dir;
    Recorder events;

    // The name serves as both the script's file name and the step's title. The script runs in the
    // temporary folder, so relative names such as order.txt end up there.
    PlannedStep Step(const std::string& name, const std::string& body,
                     std::vector<std::string> arguments = {}) {
        return {name, {test::WriteStandIn(dir, name, body), std::move(arguments), dir.path().string()}};
    }
    // Nothing is copied and no game is started unless a test fills in those fields.
    CompilePlan Plan(std::vector<PlannedStep> steps) {
        CompilePlan plan;
        plan.levelName = "level";
        plan.outputFolder = dir.path().string();
        plan.mapPath = dir.File("level.map");
        plan.bspPath = dir.File("level.bsp");
        plan.steps = std::move(steps);
        return plan;
    }
    // Polls until the run is done; fails the test rather than hang.
    void RunToEnd(CompileRun& run, milliseconds limit = milliseconds(20000)) {
        const auto until = Clock::now() + limit;
        // A fatal assertion leaves only this helper, not the test that called it, so the caller's
        // own checks still run after a timeout.
        while (run.Poll(50))
            ASSERT_LT(Clock::now(), until) << "the run did not end";
    }
    // A missing file reads as empty text, so the comparison fails with a clear difference.
    std::string Read(const std::string& name) { return ReadWholeFile(dir.File(name), nullptr).value_or(""); }
};

TEST_F(RunFixture, StepsRunInOrderWithTheirOutputAndArgumentsAsGiven) {
    // The arguments include a blank, an empty one, quotes, a command substitution and a wildcard.
    // Each must reach the script as it is, which holds only if no shell reads the command line on
    // the way.
    CompilePlan plan = Plan({
        Step("first", "echo first >> order.txt; echo 'to out'; echo 'to err' >&2"),
        Step("args", "echo args >> order.txt; for a in \"$@\"; do echo \"[$a]\"; done",
             {"my level.map", "", "it's \"quoted\"", "$(rm -rf /)", "*"}),
        Step("third", "echo third >> order.txt; pwd"),
    });
    CompileRun run(plan, events);
    run.Start();
    RunToEnd(run);
    EXPECT_EQ(run.state(), RunState::Succeeded);
    EXPECT_EQ(Read("order.txt"), "first\nargs\nthird\n");
    // The temporary folder may be reached through a symbolic link while pwd prints the real path,
    // so the expected path is made canonical.
    EXPECT_EQ(events.out, "to out\n[my level.map]\n[]\n[it's \"quoted\"]\n[$(rm -rf /)]\n[*]\n" +
                              std::filesystem::canonical(dir.path()).string() + "\n");
    EXPECT_EQ(events.err, "to err\n");
    // Events count steps from 0; the notes meant for people count from 1.
    EXPECT_EQ(events.started, (std::vector<std::pair<int, int>>{{0, 3}, {1, 3}, {2, 3}}));
    EXPECT_TRUE(events.Noted("Step 2 of 3: args"));
    // The note shows the command quoted for a shell. An apostrophe closes the quoted part, is
    // escaped, and opens it again, so it's becomes 'it'\''s.
    EXPECT_TRUE(events.Noted("'my level.map' '' 'it'\\''s \"quoted\"'"));
    EXPECT_TRUE(events.Noted("Compile finished"));
}

TEST_F(RunFixture, AFailingStepStopsTheRestAndSaysWhichFailed) {
    CompilePlan plan = Plan({
        Step("qbsp", "echo qbsp >> order.txt"),
        Step("light", "echo light >> order.txt; echo 'ERROR: no lights' >&2; exit 3"),
        Step("vis", "echo vis >> order.txt"),
    });
    CompileRun run(plan, events);
    run.Start();
    RunToEnd(run);
    EXPECT_EQ(run.state(), RunState::Failed);
    EXPECT_EQ(run.failure(), "step 2 (light) failed: exit status 3");
    // The third script leaves no line, which shows it was not started.
    EXPECT_EQ(Read("order.txt"), "qbsp\nlight\n");
    EXPECT_EQ(events.err, "ERROR: no lights\n");
    EXPECT_TRUE(events.Noted("The steps after it were skipped."));

    // Killed by a signal, and a program gone between the plan and its start.
    CompilePlan killed = Plan({Step("crash", "kill -SEGV $$")});
    CompileRun crash(killed, events);
    crash.Start();
    RunToEnd(crash);
    EXPECT_EQ(crash.failure(), "step 1 (crash) failed: ended by signal 11 (Segmentation fault)");

    CompilePlan gone = Plan({Step("vanished", "exit 0")});
    // The plan was made while the script was there; taking it away now makes the start itself
    // fail, which is worded differently from a step that ran and failed.
    std::filesystem::remove(gone.steps[0].launch.program);
    CompileRun missing(gone, events);
    missing.Start();
    RunToEnd(missing);
    EXPECT_EQ(missing.state(), RunState::Failed);
    EXPECT_NE(
        missing.failure().find("step 1 (vanished) could not start: cannot start " + dir.File("vanished")),
        std::string::npos)
        << missing.failure();
}

TEST_F(RunFixture, OutputArrivesWhileTheStepRunsAndCancelEndsItWithinASecond) {
    // The sleep is a child of the script: ending the step must end it too, or its pipe stays open.
    CompilePlan plan =
        Plan({Step("slow", "echo started; sleep 30; echo never"), Step("after", "echo after")});
    CompileRun run(plan, events);
    run.Start();
    const auto until = Clock::now() + milliseconds(10000);
    // Waits for the first output while the script still has its 30 second sleep ahead. Output held
    // back until the step's end would miss the 10 second limit.
    while (events.out.empty() && Clock::now() < until)
        ASSERT_TRUE(run.Poll(50));
    EXPECT_EQ(events.out, "started\n");
    EXPECT_EQ(run.state(), RunState::Running);
    EXPECT_EQ(run.currentStep(), 0);

    const auto cancelled = Clock::now();
    // The run is polled on after Cancel until it has ended; the shorter limit is far below the
    // sleep, so the step cannot have finished by itself.
    run.Cancel();
    RunToEnd(run, milliseconds(1000));
    EXPECT_LT(Clock::now() - cancelled, milliseconds(1000));
    EXPECT_EQ(run.state(), RunState::Cancelled);
    // Neither the rest of the cancelled script nor the step after it has printed anything.
    EXPECT_EQ(events.out, "started\n");
    EXPECT_TRUE(events.Noted("Cancelled: step 1 (slow) was ended"));

    // A step that ignores the polite request is ended all the same.
    CompilePlan stubborn = Plan({Step("stubborn", "trap '' TERM; echo ready; while :; do sleep 0.05; done")});
    CompileRun hard(stubborn, events);
    hard.Start();
    // The shared recorder already holds "started" from the first run, so checking for any output
    // at all would not be enough here.
    while (events.out.find("ready") == std::string::npos)
        ASSERT_TRUE(hard.Poll(50));
    const auto asked = Clock::now();
    hard.Cancel();
    RunToEnd(hard, milliseconds(1000));
    EXPECT_LT(Clock::now() - asked, milliseconds(1000));
    EXPECT_EQ(hard.state(), RunState::Cancelled);
}

TEST_F(RunFixture, AStepThatLeavesSomethingRunningStillEnds) {
    // The background sleep inherits the script's output pipe and keeps it open after the script
    // has exited. Waiting for the end of the output would take the full 5 seconds.
    CompilePlan plan = Plan({Step("launcher", "sleep 5 & echo launched")});
    CompileRun run(plan, events);
    const auto start = Clock::now();
    run.Start();
    RunToEnd(run);
    // The limit lies below the 5 second sleep, so passing shows that the run ended with the script
    // and not with what it left behind.
    EXPECT_LT(Clock::now() - start, milliseconds(4000));
    EXPECT_EQ(run.state(), RunState::Succeeded);
    EXPECT_EQ(events.out, "launched\n");
}

TEST_F(RunFixture, MegabytesOfOutputArriveWhole) {
    CompilePlan plan =
        Plan({Step("chatty", "yes 'warning: a long line of compiler output' | head -c 12000000")});
    CompileRun run(plan, events);
    run.Start();
    RunToEnd(run);
    EXPECT_EQ(run.state(), RunState::Succeeded);
    EXPECT_EQ(events.out.size(), 12000000u);
}

TEST_F(RunFixture, TheBspIsCopiedAfterTheStepsAndTheGameStartsLast) {
    std::filesystem::create_directories(dir.File("game/maps"));
    // The script writes to the path the plan gives as its .bsp, which is where the copy is taken
    // from.
    CompilePlan plan = Plan({Step("qbsp", "printf BSP > \"$1\"", {dir.File("level.bsp")})});
    plan.copyBspTo = dir.File("game/maps");
    // The script prints only if the copied file is already in place, so its output shows that the
    // copy came before the game.
    plan.game = Step("quake", "test -f game/maps/level.bsp && echo \"playing $*\"", {"+map", "level"});
    CompileRun run(plan, events);
    // The game counts as a step, the copying does not: one compiler plus the game makes 2.
    EXPECT_EQ(run.stepCount(), 2);
    run.Start();
    RunToEnd(run);
    EXPECT_EQ(run.state(), RunState::Succeeded);
    EXPECT_EQ(Read("game/maps/level.bsp"), "BSP");
    EXPECT_EQ(events.out, "playing +map level\n");
    EXPECT_TRUE(events.Noted("Copied the .bsp to " + dir.File("game/maps/level.bsp")));

    // No .bsp to copy stops the run before the game.
    CompilePlan nothing = Plan({Step("noop", "exit 0")});
    nothing.copyBspTo = dir.File("game/maps");
    // The step succeeds but leaves no file at this path, so the copying is what fails.
    nothing.bspPath = dir.File("missing.bsp");
    nothing.game = Step("quake2", "echo should not start");
    // A fresh recorder, because the shared one already holds the first game's output and the check
    // for empty output below would fail.
    Recorder quiet;
    CompileRun failed(nothing, quiet);
    failed.Start();
    RunToEnd(failed);
    EXPECT_EQ(failed.state(), RunState::Failed);
    EXPECT_NE(failed.failure().find("copying the .bsp failed"), std::string::npos);
    EXPECT_EQ(quiet.out, "");
}

} // namespace
} // namespace keldo
