// SPDX-License-Identifier: GPL-2.0-or-later
#include "compile/CompileRun.h"

#include "compile/Variables.h"
#include "platform/Files.h"

namespace keldo {

// Runs a compile as a state machine over one child process at a time. Start launches the first
// step; Poll then passes the child's output to the events object and, once the child has ended,
// lets FinishStep either end the run or go on to the next index. The index just past the compile
// steps stands for the game. Poll does nothing unless the state is Running, so Start has to come
// first, and the caller must keep polling for the run to move on, even after a Cancel.
std::string DescribeDuration(CompileRun::Clock::duration d) {
    // Tenths of a second, written without the process locale.
    const long long tenths = std::chrono::duration_cast<std::chrono::milliseconds>(d).count() / 100;
    // 600 tenths make a minute. Tenths are cut, not rounded: 59,990 ms gives 599 and reads "59.9
    // s", while 125,000 ms gives 1250 and reads "2 min 05 s".
    if (tenths < 600)
        return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " s";
    const long long seconds = tenths / 10;
    const std::string s = std::to_string(seconds % 60);
    return std::to_string(seconds / 60) + " min " + (s.size() < 2 ? "0" : "") + s + " s";
}

CompileRun::CompileRun(CompilePlan plan, CompileEvents& events) : plan_(std::move(plan)), events_(events) {}

CompileRun::~CompileRun() = default;

int CompileRun::stepCount() const {
    return static_cast<int>(plan_.steps.size()) + (plan_.game ? 1 : 0);
}

// The pointer refers into plan_, which the run owns. Null for an index past the end is how
// StartStep learns that nothing is left to run.
const PlannedStep* CompileRun::step(int index) const {
    if (index >= 0 && index < static_cast<int>(plan_.steps.size()))
        return &plan_.steps[static_cast<size_t>(index)];
    if (plan_.game && index == static_cast<int>(plan_.steps.size()))
        return &*plan_.game;
    return nullptr;
}

CompileRun::Clock::duration CompileRun::Elapsed() const {
    if (state_ == RunState::Waiting)
        return {};
    // A run cancelled while Waiting has both time points at their default, so this gives zero.
    return (Done() ? ended_ : Clock::now()) - started_;
}

CompileRun::Clock::duration CompileRun::StepElapsed() const {
    if (current_ < 0)
        return {};
    return (child_ && child_->Running() ? Clock::now() : stepEnded_) - stepStarted_;
}

void CompileRun::Start() {
    if (state_ != RunState::Waiting)
        return;
    state_ = RunState::Running;
    started_ = Clock::now();
    events_.Note(LogLineKind::Note, "Exported " + plan_.mapPath);
    if (stepCount() == 0)
        Finish();
    else
        StartStep(0);
}

// With three steps and a game, index 3 copies the .bsp and launches the game. Without a game,
// index 3 still makes the copy, then step() answers null and the run finishes.
void CompileRun::StartStep(int index) {
    // The .bsp is copied once the compile steps are through, before the game starts.
    if (index == static_cast<int>(plan_.steps.size()) && !CopyBsp())
        return;
    const PlannedStep* s = step(index);
    if (!s) {
        Finish();
        return;
    }
    // Set before the launch, because Fail counts the skipped steps from current_.
    current_ = index;
    stepStarted_ = stepEnded_ = Clock::now();
    events_.StepStarted(index, stepCount(), *s);
    events_.Note(LogLineKind::Note, "Step " + std::to_string(index + 1) + " of " +
                                        std::to_string(stepCount()) + ": " + s->title);
    events_.Note(LogLineKind::Note, "  " + DisplayCommand(s->launch.program, s->launch.arguments) +
                                        "   (in " + s->launch.workingFolder + ")");
    child_ = std::make_unique<ChildProcess>();
    std::string error;
    if (!child_->Start(s->launch, &error)) {
        stepEnded_ = Clock::now();
        Fail("step " + std::to_string(index + 1) + " (" + s->title + ") could not start: " + error);
    }
}

bool CompileRun::Poll(int timeoutMs, size_t maxBytes) {
    if (state_ != RunState::Running)
        return false;
    if (!child_ || child_->Finished()) {
        FinishStep();
        return state_ == RunState::Running;
    }
    child_->Poll(
        timeoutMs, [this](OutputStream stream, std::string_view text) { events_.Output(stream, text); },
        maxBytes);
    if (child_->Finished())
        FinishStep();
    return state_ == RunState::Running;
}

void CompileRun::FinishStep() {
    stepEnded_ = Clock::now();
    const PlannedStep* s = step(current_);
    const std::string name = "step " + std::to_string(current_ + 1) + " (" + (s ? s->title : "") + ")";
    // Looked at before the exit status, so that a child ended by Terminate counts as Cancelled and
    // not as a failed step.
    if (cancelling_) {
        state_ = RunState::Cancelled;
        ended_ = Clock::now();
        events_.Note(LogLineKind::Error, "Cancelled: " + name + " was ended and the steps after it skipped.");
        return;
    }
    const ExitStatus status = child_->status();
    if (!status.Succeeded()) {
        Fail(name + " failed: " + status.Describe());
        return;
    }
    events_.Note(LogLineKind::Note,
                 (s ? s->title : name) + " finished in " + DescribeDuration(StepElapsed()));
    StartStep(current_ + 1);
}

void CompileRun::Fail(const std::string& why) {
    failure_ = why;
    state_ = RunState::Failed;
    ended_ = Clock::now();
    events_.Note(LogLineKind::Error, why);
    // After a failed copy current_ is still the last compile step, so a planned game counts as
    // skipped: two steps and a game give 1 + 1 < 3.
    if (current_ + 1 < stepCount())
        events_.Note(LogLineKind::Error, "The steps after it were skipped.");
}

// False means that Fail has already ended the run, so StartStep just returns.
bool CompileRun::CopyBsp() {
    if (plan_.copyBspTo.empty())
        return true;
    const std::string target = plan_.copyBspTo + "/" + plan_.levelName + ".bsp";
    std::string error;
    const auto data = ReadWholeFile(plan_.bspPath, &error);
    if (!data || !WriteFileAtomically(target, *data, &error)) {
        Fail("copying the .bsp failed: " + error);
        return false;
    }
    events_.Note(LogLineKind::Note, "Copied the .bsp to " + target);
    return true;
}

void CompileRun::Finish() {
    // State and end time come first, since Elapsed measures against the clock until Done() holds.
    state_ = RunState::Succeeded;
    ended_ = Clock::now();
    events_.Note(LogLineKind::Note, "Compile finished in " + DescribeDuration(Elapsed()));
}

void CompileRun::Cancel() {
    if (state_ == RunState::Waiting) {
        state_ = RunState::Cancelled;
        return;
    }
    if (state_ != RunState::Running || cancelling_)
        return;
    // The state stays Running until Poll sees the child end and FinishStep turns it into
    // Cancelled. The flag also keeps a second Cancel from calling Terminate again.
    cancelling_ = true;
    if (child_)
        child_->Terminate();
}

} // namespace keldo
