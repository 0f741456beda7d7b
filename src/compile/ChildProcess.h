// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace keldo {

// What to start: the program's file, its arguments (each passed on as one argument, never
// through a shell) and the folder it runs in.
struct ProcessLaunch {
    std::string program;
    std::vector<std::string> arguments;
    std::string workingFolder;
};

enum class OutputStream { Out, Err };
using OutputSink = std::function<void(OutputStream, std::string_view)>;

// How a child ended.
struct ExitStatus {
    bool exited = false; // ended by exit() with code
    int code = 0;
    int signal = 0; // else the signal that ended it
    bool Succeeded() const { return exited && code == 0; }
    // "exit status 3", "ended by signal 9 (Killed)".
    std::string Describe() const;
};

// One child process with its standard output and error on pipes read without blocking, its
// standard input from /dev/null, in a process group of its own so that ending it also ends
// whatever it started. Destroying a running child ends it.
class ChildProcess {
public:
    ChildProcess() = default;
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // False with the reason in error when the program cannot be started.
    bool Start(const ProcessLaunch& launch, std::string* error);

    // Waits at most timeoutMs (0: not at all) for output or the end, then hands what the child
    // wrote, at most maxBytes of it, to sink in the order it was read.
    void Poll(int timeoutMs, const OutputSink& sink, size_t maxBytes = 1 << 20);

    bool Running() const { return pid_ > 0 && !finished_; }
    // The child has ended and its output is read to the end (or its pipes were given up on
    // a moment after it ended, when something it started keeps them open).
    bool Finished() const { return finished_; }
    const ExitStatus& status() const { return status_; }

    // Asks the child's process group to end (SIGTERM); polling ends it for good (SIGKILL) when
    // it is still there a moment later.
    void Terminate();

    static constexpr std::chrono::milliseconds kKillGrace{400};
    static constexpr std::chrono::milliseconds kPipeGrace{200};

private:
    void Reap(bool wait);
    void CloseFd(int& fd);
    // Reads what one pipe holds; false at its end.
    bool Drain(int& fd, OutputStream stream, const OutputSink& sink, size_t& budget);

    pid_t pid_ = -1;
    int out_ = -1, err_ = -1;
    bool reaped_ = false, finished_ = false;
    bool terminating_ = false, killed_ = false;
    ExitStatus status_;
    std::chrono::steady_clock::time_point terminatedAt_, reapedAt_;
};

} // namespace keldo
