// SPDX-License-Identifier: GPL-2.0-or-later
#include "history/History.h"

namespace keldo {

void History::Record(std::unique_ptr<HistoryStep> step) {
    if (!step)
        return;
    // A new change ends the undone steps: they can no longer be redone.
    while (steps_.size() > position_) {
        bytes_ -= steps_.back().bytes;
        steps_.pop_back();
    }
    if (saved_ > static_cast<long long>(position_))
        saved_ = kUnreachable;
    const size_t bytes = step->Bytes();
    steps_.push_back({std::move(step), bytes});
    bytes_ += bytes;
    ++position_;
    while (bytes_ > budget_ && steps_.size() > 1)
        DropOldest();
}

void History::DropOldest() {
    bytes_ -= steps_.front().bytes;
    steps_.pop_front();
    --position_;
    // The saved state lay before the dropped step: no undo reaches it any more.
    saved_ = saved_ > 0 ? saved_ - 1 : kUnreachable;
}

bool History::Undo() {
    if (!CanUndo())
        return false;
    steps_[position_ - 1].step->Undo();
    --position_;
    return true;
}

bool History::Redo() {
    if (!CanRedo())
        return false;
    steps_[position_].step->Redo();
    ++position_;
    return true;
}

void History::Clear() {
    steps_.clear();
    bytes_ = 0;
    saved_ = AtSavedState() ? 0 : kUnreachable;
    position_ = 0;
}

} // namespace keldo
