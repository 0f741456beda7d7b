// SPDX-License-Identifier: GPL-2.0-or-later
#include "history/History.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace keldo {
namespace {

// A step that appends its letter to a text when done and takes it off when undone; it checks
// that it is undone and redone only on the state it belongs to.
class LetterStep : public HistoryStep {
public:
    LetterStep(std::string& text, char letter, size_t bytes)
        : HistoryStep(std::string("Step ") + letter), text_(text), letter_(letter), bytes_(bytes) {
        text_.push_back(letter_);
    }
    size_t Bytes() const override { return bytes_; }
    void Undo() override {
        ASSERT_FALSE(text_.empty());
        ASSERT_EQ(text_.back(), letter_);
        text_.pop_back();
    }
    void Redo() override { text_.push_back(letter_); }

private:
    std::string& text_;
    char letter_;
    size_t bytes_;
};

// Interleaved changes, undos, redos and saves against a plain model: the letters done, the
// letters undone, and where the save was.
TEST(History, FollowsAModelThroughInterleavedSequences) {
    for (unsigned seed = 1; seed <= 20; ++seed) {
        std::mt19937 rng(seed);
        std::string text;
        History history;
        std::vector<char> model; // every step kept, done or undone
        size_t position = 0;
        long long saved = 0;
        char next = 'a';
        for (int i = 0; i < 300; ++i) {
            switch (rng() % 7) {
            case 0:
            case 1:
            case 2: {
                const char letter = next;
                next = next == 'z' ? 'a' : static_cast<char>(next + 1);
                history.Record(std::make_unique<LetterStep>(text, letter, 10));
                model.resize(position);
                if (saved > static_cast<long long>(position))
                    saved = -1;
                model.push_back(letter);
                ++position;
                break;
            }
            case 3:
            case 4:
                EXPECT_EQ(history.Undo(), position > 0);
                if (position > 0)
                    --position;
                break;
            case 5:
                EXPECT_EQ(history.Redo(), position < model.size());
                if (position < model.size())
                    ++position;
                break;
            case 6:
                history.MarkSaved();
                saved = static_cast<long long>(position);
                break;
            }
            SCOPED_TRACE(testing::Message() << "seed " << seed << " action " << i);
            ASSERT_EQ(text, std::string(model.begin(), model.begin() + static_cast<long>(position)));
            EXPECT_EQ(history.CanUndo(), position > 0);
            EXPECT_EQ(history.CanRedo(), position < model.size());
            EXPECT_EQ(history.UndoName(), position > 0 ? std::string("Step ") + model[position - 1] : "");
            EXPECT_EQ(history.RedoName(),
                      position < model.size() ? std::string("Step ") + model[position] : "");
            EXPECT_EQ(history.AtSavedState(), saved == static_cast<long long>(position));
            EXPECT_EQ(history.Bytes(), 10 * model.size());
        }
    }
}

TEST(History, IsBoundedByMemoryAndKeepsTheNewestStep) {
    struct Case {
        size_t budget;
        std::vector<size_t> sizes;
        size_t kept;
    };
    const Case cases[] = {
        {100, {30, 30, 30}, 3},     // within the budget: all kept, however many
        {100, {30, 30, 30, 30}, 3}, // one over: the oldest goes
        {100, {60, 60}, 1},
        {100, {500}, 1}, // larger than the budget alone: still undoable
        {100, {10, 10, 500}, 1},
        {1000, std::vector<size_t>(250, 4), 250}, // small steps: far more than a hundred
    };
    for (const Case& c : cases) {
        std::string text;
        History history(c.budget);
        for (size_t bytes : c.sizes)
            history.Record(std::make_unique<LetterStep>(text, 'x', bytes));
        EXPECT_EQ(history.StepCount(), c.kept) << c.budget << " " << c.sizes.size();
        EXPECT_TRUE(history.CanUndo());
        while (history.Undo()) {
        }
        // The dropped steps stay done: only the kept ones came off.
        EXPECT_EQ(text.size(), c.sizes.size() - c.kept);
    }
}

TEST(History, SavedStateDroppedWithTheOldestIsNeverReachedAgain) {
    std::string text;
    History history(25);
    history.MarkSaved(); // the level as opened
    history.Record(std::make_unique<LetterStep>(text, 'a', 10));
    history.Record(std::make_unique<LetterStep>(text, 'b', 10));
    ASSERT_TRUE(history.Undo());
    ASSERT_TRUE(history.Undo());
    EXPECT_TRUE(history.AtSavedState());
    ASSERT_TRUE(history.Redo());
    ASSERT_TRUE(history.Redo());
    history.Record(std::make_unique<LetterStep>(text, 'c', 10)); // 'a' goes
    EXPECT_EQ(history.StepCount(), 2u);
    while (history.Undo())
        EXPECT_FALSE(history.AtSavedState());
    EXPECT_EQ(text, "a");
}

} // namespace
} // namespace keldo
