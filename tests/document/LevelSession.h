// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// A user at work on a small level: random commands of every kind the history records, and
// the context changes between them (picking, selecting, the current entity and group).

#include "UndoTestSupport.h"

#include "support/TestSupport.h"

#include <functional>
#include <random>
#include <string>

namespace keldo::test {

class LevelSession {
public:
    explicit LevelSession(unsigned seed);
    ~LevelSession();

    CKELDODoc& doc() { return *doc_; }
    // Runs one random command, after the context changes it needs (picking, selecting), and
    // answers what it was. Told just before the command itself runs.
    std::string Step();
    void OnCommand(std::function<void()> f) { onCommand_ = std::move(f); }
    std::mt19937& rng() { return rng_; }

private:
    int Uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    bool Chance(int percent) { return Uniform(1, 100) <= percent; }
    template <class F> void Command(F f) {
        if (onCommand_)
            onCommand_();
        f();
    }
    void Drag();
    void EditEntities(CEntityDialog& d);
    void EditGroups(CGroupDialog& d);
    void PickPlacedBrush();
    void PickEntity();

    TempDir dir_;
    std::string mapPath_;
    std::mt19937 rng_;
    NullHost host_;
    HistoryPrompts prompts_;
    std::unique_ptr<CKELDODoc> doc_;
    int oldMask_;
    std::function<void()> onCommand_;
};

} // namespace keldo::test
