// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <string>

namespace keldo {

// One change that can be taken back and made again. A step holds what it changed, so it is
// undone and redone only in the order the history keeps: undo on the state right after it,
// redo on the state right before it.
class HistoryStep {
public:
    explicit HistoryStep(std::string name) : name_(std::move(name)) {}
    virtual ~HistoryStep() = default;
    HistoryStep(const HistoryStep&) = delete;
    HistoryStep& operator=(const HistoryStep&) = delete;

    // What the Edit menu calls it: "Subtract Brush" shows as "Undo Subtract Brush".
    const std::string& name() const { return name_; }
    // The memory the step holds, in bytes; asked once, when the step is recorded.
    virtual size_t Bytes() const = 0;
    virtual void Undo() = 0;
    virtual void Redo() = 0;

private:
    std::string name_;
};

// The undo history of one level: the steps done (below the position) and undone (above it),
// bounded by the memory they hold rather than by their number. Recording a step drops the
// undone ones; when the steps hold more than the budget, the oldest go, though never the
// newest, so the last change can always be undone.
class History {
public:
    static constexpr size_t kDefaultBudget = size_t{256} << 20;

    explicit History(size_t budget = kDefaultBudget) : budget_(budget) {}

    void Record(std::unique_ptr<HistoryStep> step);
    bool CanUndo() const { return position_ > 0; }
    bool CanRedo() const { return position_ < steps_.size(); }
    // The step Undo (Redo) would take; empty when there is none.
    std::string UndoName() const { return CanUndo() ? steps_[position_ - 1].step->name() : std::string(); }
    std::string RedoName() const { return CanRedo() ? steps_[position_].step->name() : std::string(); }
    // Takes back (makes again) one step; false when there is none. A step that throws stays
    // where it was.
    bool Undo();
    bool Redo();

    // The state the level file holds: remembered at each save, so that undoing or redoing back
    // to it leaves the level unmodified.
    void MarkSaved() { saved_ = static_cast<long long>(position_); }
    // No state of the history is the one the file holds (a level recovered after a crash).
    void ForgetSavedState() { saved_ = kUnreachable; }
    bool AtSavedState() const { return saved_ == static_cast<long long>(position_); }

    void Clear();
    size_t Bytes() const { return bytes_; }
    size_t StepCount() const { return steps_.size(); }
    size_t UndoCount() const { return position_; }
    size_t RedoCount() const { return steps_.size() - position_; }
    size_t budget() const { return budget_; }
    // The memory held by the step Undo would take (0 when none).
    size_t LastStepBytes() const { return CanUndo() ? steps_[position_ - 1].bytes : 0; }

private:
    struct Entry {
        std::unique_ptr<HistoryStep> step;
        size_t bytes;
    };
    static constexpr long long kUnreachable = -1;

    void DropOldest();

    std::deque<Entry> steps_;
    size_t position_ = 0;
    long long saved_ = 0; // the position of the saved state, kUnreachable once its steps are gone
    size_t bytes_ = 0;
    size_t budget_;
};

} // namespace keldo
