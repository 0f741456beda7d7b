// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "compile/ChildProcess.h"
#include "compile/CompilePlan.h"
#include "compile/LogLines.h"

#include <chrono>
#include <memory>
#include <string>
#include <string_view>

namespace keldo {

// What a compile tells as it goes. Output comes as the child wrote it, in pieces of any size.
class CompileEvents {
public:
    virtual ~CompileEvents() = default;
    // index counts from 0 over the plan's steps and then the game.
    virtual void StepStarted(int /*index*/, int /*count*/, const PlannedStep&) {}
    virtual void Output(OutputStream, std::string_view) {}
    // The run's own lines: what starts, what failed, what was copied.
    virtual void Note(LogLineKind, const std::string&) {}
};

enum class RunState { Waiting, Running, Succeeded, Failed, Cancelled };

// Runs a plan's steps one after another as child processes, then copies the .bsp, then starts
// the game. Driven by Poll, which never waits longer than asked, so a window can call it from
// a timer and a command line in a loop. A step that fails or cannot start stops the run.
class CompileRun {
public:
    using Clock = std::chrono::steady_clock;

    CompileRun(CompilePlan plan, CompileEvents& events);
    ~CompileRun();

    // Starts the first step; the level was exported (ExportForCompile) before.
    void Start();
    // Waits at most timeoutMs for the running step, takes at most maxBytes of its output,
    // and moves on when it has ended. Answers whether the run is still going.
    bool Poll(int timeoutMs, size_t maxBytes = 1 << 20);
    // Ends the running step and skips the rest; the run is Cancelled once the step has ended.
    void Cancel();

    RunState state() const { return state_; }
    bool Done() const {
        return state_ == RunState::Succeeded || state_ == RunState::Failed || state_ == RunState::Cancelled;
    }
    // The step running now (or last), -1 before the first.
    int currentStep() const { return current_; }
    int stepCount() const;
    const PlannedStep* step(int index) const;
    // Why the run failed: "step 2 (light) failed: exit status 1".
    const std::string& failure() const { return failure_; }
    const CompilePlan& plan() const { return plan_; }
    Clock::duration Elapsed() const;
    Clock::duration StepElapsed() const;

private:
    void StartStep(int index);
    void FinishStep();
    void Fail(const std::string& why);
    bool CopyBsp();
    void Finish();

    CompilePlan plan_;
    CompileEvents& events_;
    RunState state_ = RunState::Waiting;
    int current_ = -1;
    bool cancelling_ = false;
    std::unique_ptr<ChildProcess> child_;
    std::string failure_;
    Clock::time_point started_, stepStarted_, ended_, stepEnded_;
};

// "1.2 s", "2 min 05 s".
std::string DescribeDuration(CompileRun::Clock::duration d);

} // namespace keldo
