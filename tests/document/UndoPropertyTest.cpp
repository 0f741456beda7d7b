// SPDX-License-Identifier: GPL-2.0-or-later
// Random sessions on the sample level: every command the history records, undone and redone.

#include "LevelSession.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace keldo::test {
namespace {

int FromEnvironment(const char* name, int fallback) {
    const char* text = std::getenv(name);
    return text && std::atoi(text) > 0 ? std::atoi(text) : fallback;
}

// What a recorded step's command saw and left: the saved level just before and just after it.
struct RecordedStep {
    std::string what;
    std::string before;
    std::string after;
};

// Runs one random command; when it recorded a step, answers that step's texts.
std::optional<RecordedStep> RunCommand(LevelSession& session) {
    CKELDODoc& doc = session.doc();
    std::string before;
    session.OnCommand([&] { before = doc.SaveText(); });
    const size_t steps = doc.history.UndoCount();
    std::string what = session.Step();
    if (doc.history.UndoCount() == steps)
        return std::nullopt;
    EXPECT_EQ(doc.history.UndoCount(), steps + 1) << what << ": one command, one step";
    return RecordedStep{std::move(what), std::move(before), doc.SaveText()};
}

// Everything but the world must be exactly the expected level; the world is either the one
// the history reached or, where it could not be had again, a quick rebuild of the brush list.
void ExpectLevel(CKELDODoc& doc, const std::string& expected, const std::string& context) {
    const LevelText now = Split(doc.SaveText());
    const LevelText want = Split(expected);
    ASSERT_TRUE(now.rest == want.rest) << context << ": " << FirstDifference(now.rest, want.rest);
    EXPECT_TRUE(now.world == want.world || now.world == FreshQuickWorldText(doc))
        << context << ": " << FirstDifference(now.world, want.world);
}

// The sessions' length and number: KELDO_UNDO_SESSIONS=200 runs many more.
TEST(UndoProperty, UndoAllGivesBackTheLevelBeforeAndRedoAllTheLevelAfter) {
    const int sessions = FromEnvironment("KELDO_UNDO_SESSIONS", 4);
    for (int seed = 1; seed <= sessions; ++seed) {
        LevelSession session(static_cast<unsigned>(seed));
        CKELDODoc& doc = session.doc();
        std::vector<RecordedStep> steps;
        for (int i = 0; i < 40; ++i)
            if (auto step = RunCommand(session))
                steps.push_back(std::move(*step));
        ASSERT_FALSE(steps.empty());

        for (size_t k = steps.size(); k-- > 0;) {
            ASSERT_EQ(doc.UndoName(), doc.history.UndoName());
            doc.OnCommand(cmd::kUndo);
            ExpectLevel(doc, steps[k].before, "seed " + std::to_string(seed) + ", undo of " + steps[k].what);
        }
        EXPECT_FALSE(doc.CanUndo());
        // Byte for byte, the world included: the level as it was opened.
        EXPECT_TRUE(doc.SaveText() == steps.front().before)
            << "seed " << seed << ": " << FirstDifference(doc.SaveText(), steps.front().before);
        EXPECT_FALSE(doc.IsModified());

        for (size_t k = 0; k < steps.size(); ++k) {
            doc.OnCommand(cmd::kRedo);
            ExpectLevel(doc, steps[k].after, "seed " + std::to_string(seed) + ", redo of " + steps[k].what);
        }
        EXPECT_FALSE(doc.CanRedo());
        EXPECT_TRUE(doc.SaveText() == steps.back().after)
            << "seed " << seed << ": " << FirstDifference(doc.SaveText(), steps.back().after);
        EXPECT_TRUE(doc.IsModified());
    }
}

TEST(UndoProperty, InterleavedUndoRedoNewChangesAndSavesFollowAModel) {
    const int sessions = FromEnvironment("KELDO_UNDO_SESSIONS", 4);
    for (int seed = 1; seed <= sessions; ++seed) {
        LevelSession session(static_cast<unsigned>(1000 + seed));
        CKELDODoc& doc = session.doc();
        TempDir dir;
        std::vector<RecordedStep> model; // every step kept, done or undone
        size_t position = 0;
        long long saved = 0; // -1 once no undo or redo reaches it
        for (int i = 0; i < 120; ++i) {
            const std::string context = "seed " + std::to_string(seed) + ", action " + std::to_string(i);
            const unsigned action = session.rng()() % 10;
            if (action < 5) {
                if (auto step = RunCommand(session)) {
                    model.resize(position);
                    model.push_back(std::move(*step));
                    if (saved > static_cast<long long>(position))
                        saved = -1;
                    ++position;
                }
                continue;
            }
            // Where the history moves (or the level is saved) the modified flag follows it; a
            // command that records no step may still mark the level modified, as it always did.
            bool moved = true;
            if (action < 7) {
                doc.OnCommand(cmd::kUndo);
                moved = position > 0;
                if (moved)
                    ExpectLevel(doc, model[--position].before, context + " (undo)");
            } else if (action < 9) {
                doc.OnCommand(cmd::kRedo);
                moved = position < model.size();
                if (moved)
                    ExpectLevel(doc, model[position++].after, context + " (redo)");
            } else {
                std::string error;
                ASSERT_TRUE(doc.SaveFile(dir.File("level.kld"), &error)) << error;
                saved = static_cast<long long>(position);
            }
            EXPECT_EQ(doc.CanUndo(), position > 0) << context;
            EXPECT_EQ(doc.CanRedo(), position < model.size()) << context;
            if (moved) {
                EXPECT_EQ(doc.IsModified(), saved != static_cast<long long>(position)) << context;
            }
        }
        while (position > 0) {
            doc.OnCommand(cmd::kUndo);
            ExpectLevel(doc, model[--position].before, "seed " + std::to_string(seed) + ", undo all");
        }
        if (!model.empty()) {
            EXPECT_TRUE(doc.SaveText() == model.front().before)
                << "seed " << seed << ": " << FirstDifference(doc.SaveText(), model.front().before);
        }
    }
}

} // namespace
} // namespace keldo::test
