// SPDX-License-Identifier: GPL-2.0-or-later
#include "csg/BspManagerDialog.h"

#include "CsgScene.h"
#include "support/Fakes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace keldo {
namespace {

// Drives the BSP manager dialog, the command that opens it and the progress bar position without a
// window. The dialog takes its figures from the world when it is built and hands a rebuild to a
// callback, so a rebuild shows up in the world at once but in the texts only at the next opening.
// Recorder and callback write to one log owned by the test, which makes their order visible. For
// the command, scripted prompts play the user: they note the figures, then may press a rebuild
// button.
class RecordingProgress : public ProgressControl {
public:
    std::vector<std::string>* log;
    explicit RecordingProgress(std::vector<std::string>& l) : log(&l) {}
    void Show() override { log->push_back("show"); }
    void Step() override { log->push_back("step"); }
};

TEST(BspManagerDialog, ShowsTheWorldStatisticsAsDecimalText) {
    CConstructiveBsp world;
    // No rebuild is run in this test, so the dialog gets no callback.
    CBspManagerDialog empty(world, nullptr);
    for (const std::string& text : empty.StatisticsTexts())
        EXPECT_EQ(text, "0");
    EXPECT_EQ(empty.water, 0);

    // Splits may be negative when polygons were dropped while inserting.
    world.insertedCount = 12;
    world.splitCount = -3;
    world.totalCount = 7;
    world.nodeCount = 9;
    // Large enough to show that digits are not grouped.
    world.coplanarCount = 1234567;
    CBspManagerDialog dialog(world, nullptr);
    auto texts = dialog.StatisticsTexts();
    EXPECT_EQ(texts[CBspManagerDialog::OriginalPolygons], "12");
    EXPECT_EQ(texts[CBspManagerDialog::Splits], "-3");
    EXPECT_EQ(texts[CBspManagerDialog::TotalPolygons], "7");
    EXPECT_EQ(texts[CBspManagerDialog::Nodes], "9");
    EXPECT_EQ(texts[CBspManagerDialog::CoPlanarNodes], "1234567");
}

TEST(BspManagerDialog, RebuildButtonsShowProgressThenRunTheirRebuildWithTheWaterChoice) {
    struct Case {
        CBspManagerDialog::Rebuild kind;
        bool water;
    };
    for (Case c :
         {Case{CBspManagerDialog::Rebuild::Quick, false}, Case{CBspManagerDialog::Rebuild::Quick, true},
          Case{CBspManagerDialog::Rebuild::Optimal, false},
          Case{CBspManagerDialog::Rebuild::Optimal, true}}) {
        std::vector<std::string> log;
        RecordingProgress progress(log);
        CConstructiveBsp world;
        world.nodeCount = 6;
        CBspManagerDialog dialog(world, [&](CBspManagerDialog::Rebuild kind, Progress* p, bool water) {
            EXPECT_EQ(p, &progress);
            log.push_back(std::string(kind == CBspManagerDialog::Rebuild::Quick ? "quick" : "optimal") +
                          (water ? " water" : " dry"));
            p->Step();
            // Changes the world behind the open dialog, so the last check can tell a kept figure
            // (6) from a fresh one (99).
            world.nodeCount = 99;
        });
        dialog.RunRebuild(c.kind, c.water, progress);
        const std::string expected =
            std::string(c.kind == CBspManagerDialog::Rebuild::Quick ? "quick" : "optimal") +
            (c.water ? " water" : " dry");
        // "show" must come before the callback's own entry, and the single "step" is the
        // callback's, so RunRebuild adds none itself.
        EXPECT_EQ(log, (std::vector<std::string>{"show", expected, "step"}));
        EXPECT_EQ(dialog.water, c.water ? 1 : 0);
        // The figures shown stay those of the opening.
        EXPECT_EQ(dialog.StatisticsTexts()[CBspManagerDialog::Nodes], "6");
    }
}

// Presses a button of the BSP manager, after noting what it showed.
class ManagerPrompts : public test::ScriptedPrompts {
public:
    std::optional<CBspManagerDialog::Rebuild> press; // nothing: OK
    bool water = false;
    std::array<std::string, CBspManagerDialog::StatisticCount> shown;
    int steps = 0;

    bool RunBspManager(CBspManagerDialog& dialog) override {
        // Taken before the press, so shown describes the world as it was before any rebuild in
        // this opening.
        shown = dialog.StatisticsTexts();
        if (press) {
            struct Counter : ProgressControl {
                int* steps;
                void Show() override {}
                void Step() override { ++*steps; }
            } progress;
            // Must be set before the run, as Step writes through it. The count adds up over
            // openings, since nothing resets it.
            progress.steps = &steps;
            dialog.RunRebuild(*press, water, progress);
        }
        return true;
    }
};

TEST(BspManagerCommand, ShowsTheWorldAndRebuildsItFromTheDialog) {
    test::Scene scene;
    scene.Apply({{0, 0, 0}, {128, 128, 128}});
    ManagerPrompts prompts;
    RunBspManager(scene.world, prompts);
    // A lone cube: six faces inserted, none cut and none coplanar.
    EXPECT_EQ(prompts.shown, (std::array<std::string, 5>{"6", "0", "6", "6", "0"}));

    // Add puts the brush in the list without applying it, so only the rebuild brings it into the
    // tree. The bar spans x 0 to 128 and the cube ends at 64, so half of the bar sticks out
    // through the +X face.
    scene.Add({{64, 0, 0}, {128, 64, 64}});
    prompts.press = CBspManagerDialog::Rebuild::Optimal;
    RunBspManager(scene.world, prompts);
    EXPECT_GE(prompts.steps, 2); // at least once per brush
    EXPECT_EQ(scene.world.insertedCount, 0);

    // With no button pressed, this opening just shows what the optimal rebuild left.
    prompts.press.reset();
    RunBspManager(scene.world, prompts);
    // Counted by hand: the cube keeps 5 whole faces and the 4 pieces of its +X face around the
    // bar, the bar its end and the 4 side pieces outside the cube; nothing was inserted, so all
    // 14 pieces count as splits, and all are visible.
    const auto& s = prompts.shown;
    EXPECT_EQ(s[CBspManagerDialog::OriginalPolygons], "0");
    EXPECT_EQ(s[CBspManagerDialog::Splits], "14");
    EXPECT_EQ(s[CBspManagerDialog::TotalPolygons], s[CBspManagerDialog::Nodes]);
    // How the 14 pieces divide between nodes and coplanar chains depends on the splitters chosen,
    // so only the sum is fixed.
    EXPECT_EQ(std::stoi(s[CBspManagerDialog::Nodes]) + std::stoi(s[CBspManagerDialog::CoPlanarNodes]), 14);

    // A quick rebuild counts the insertions again.
    prompts.press = CBspManagerDialog::Rebuild::Quick;
    RunBspManager(scene.world, prompts);
    // Read from the world, because the noted texts predate this rebuild.
    EXPECT_GT(scene.world.insertedCount, 0);
}

TEST(ProgressPosition, StepsByTenAndStartsOverPastTheEnd) {
    ProgressPosition bar;
    EXPECT_EQ(bar.position(), 0);
    for (int i = 0; i < 10; ++i)
        bar.Step();
    EXPECT_EQ(bar.position(), 100);
    // The bar may rest at 100. The next step would pass it, so it restarts from 0 and still
    // advances, giving 10 and not 0.
    bar.Step();
    EXPECT_EQ(bar.position(), 10);
}

} // namespace
} // namespace keldo
