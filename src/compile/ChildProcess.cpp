// SPDX-License-Identifier: GPL-2.0-or-later
#include "compile/ChildProcess.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Runs one child program and collects its output without blocking on reads. Start makes two pipes,
// spawns the child as leader of a new process group and keeps the read ends. From then on the
// caller has to keep calling Poll, which waits, drains the pipes into the sink, reaps the child
// and sends the SIGKILL that may follow Terminate. A child can be reaped while its pipes are still
// open, so reaped_ and finished_ are separate states.
extern char** environ;

namespace keldo {

std::string ExitStatus::Describe() const {
    if (exited)
        return "exit status " + std::to_string(code);
    // strsignal may answer null for a number it does not know; the text then gives the number
    // alone.
    const char* name = ::strsignal(signal);
    return "ended by signal " + std::to_string(signal) +
           (name ? std::string(" (") + name + ")" : std::string());
}

namespace {

using Clock = std::chrono::steady_clock;

// Frees the spawn attributes and file actions however Start leaves.
struct SpawnSetup {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    SpawnSetup() {
        posix_spawn_file_actions_init(&actions);
        posix_spawnattr_init(&attributes);
    }
    ~SpawnSetup() {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
    }
};

} // namespace

// A child not yet reaped is killed with its group and then waited for, so it does not stay behind
// as a zombie. SIGKILL cannot be caught, which keeps the blocking wait short.
ChildProcess::~ChildProcess() {
    if (pid_ > 0 && !reaped_) {
        ::killpg(pid_, SIGKILL);
        Reap(true);
    }
    CloseFd(out_);
    CloseFd(err_);
}

bool ChildProcess::Start(const ProcessLaunch& launch, std::string* error) {
    auto fail = [&](const std::string& what, int err) {
        if (error)
            *error = what + ": " + std::strerror(err);
        return false;
    };
    // pid_ stays set after the child ends, so one object starts one program. A failed start leaves
    // it at -1 and may be tried again.
    if (pid_ > 0)
        return fail("a program is already running", EBUSY);
    int outPipe[2], errPipe[2];
    if (::pipe2(outPipe, O_CLOEXEC) != 0)
        return fail("cannot make a pipe", errno);
    if (::pipe2(errPipe, O_CLOEXEC) != 0) {
        // Saved first, because close may change errno.
        const int err = errno;
        ::close(outPipe[0]);
        ::close(outPipe[1]);
        return fail("cannot make a pipe", err);
    }
    SpawnSetup setup;
    posix_spawn_file_actions_addopen(&setup.actions, 0, "/dev/null", O_RDONLY, 0);
    // The copies at 1 and 2 do not inherit O_CLOEXEC and so survive the exec, while the pipe
    // descriptors themselves close in the child.
    posix_spawn_file_actions_adddup2(&setup.actions, outPipe[1], 1);
    posix_spawn_file_actions_adddup2(&setup.actions, errPipe[1], 2);
    if (!launch.workingFolder.empty())
        posix_spawn_file_actions_addchdir_np(&setup.actions, launch.workingFolder.c_str());
    // A group of its own, every signal at its default and none blocked, whatever the editor set.
    sigset_t all, none;
    sigfillset(&all);
    sigdelset(&all, SIGKILL);
    sigdelset(&all, SIGSTOP);
    sigemptyset(&none);
    posix_spawnattr_setflags(&setup.attributes,
                             POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    // Group 0 means a new group whose id is the child's own pid, which is why killpg can be given
    // pid_.
    posix_spawnattr_setpgroup(&setup.attributes, 0);
    posix_spawnattr_setsigdefault(&setup.attributes, &all);
    posix_spawnattr_setsigmask(&setup.attributes, &none);

    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(launch.program.c_str()));
    for (const std::string& a : launch.arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    pid_t pid = -1;
    // posix_spawn returns its error number instead of setting errno. The write ends are closed
    // here whether or not it worked: while the parent held them, reading would never reach the end
    // of the output.
    const int result =
        ::posix_spawn(&pid, launch.program.c_str(), &setup.actions, &setup.attributes, argv.data(), environ);
    ::close(outPipe[1]);
    ::close(errPipe[1]);
    if (result != 0) {
        ::close(outPipe[0]);
        ::close(errPipe[0]);
        return fail("cannot start " + launch.program, result);
    }
    pid_ = pid;
    out_ = outPipe[0];
    err_ = errPipe[0];
    ::fcntl(out_, F_SETFL, ::fcntl(out_, F_GETFL) | O_NONBLOCK);
    ::fcntl(err_, F_SETFL, ::fcntl(err_, F_GETFL) | O_NONBLOCK);
    return true;
}

void ChildProcess::CloseFd(int& fd) {
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

void ChildProcess::Reap(bool wait) {
    if (reaped_ || pid_ <= 0)
        return;
    int raw = 0;
    pid_t r;
    do
        r = ::waitpid(pid_, &raw, wait ? 0 : WNOHANG);
    while (r < 0 && errno == EINTR);
    // Zero comes only with WNOHANG: the child is still running.
    if (r == 0)
        return;
    reaped_ = true;
    reapedAt_ = Clock::now();
    // waitpid failed, so how the child ended is unknown. It counts as reaped, to stop further
    // waiting, and as not succeeded.
    if (r < 0) {
        status_ = {false, 0, 0};
        return;
    }
    if (WIFEXITED(raw))
        status_ = {true, WEXITSTATUS(raw), 0};
    else if (WIFSIGNALED(raw))
        status_ = {false, 0, WTERMSIG(raw)};
}

// Reads until the pipe is empty, ends or the budget is used up. With a budget of 100000, a full
// first read takes 65536 and the next may take at most 34464.
bool ChildProcess::Drain(int& fd, OutputStream stream, const OutputSink& sink, size_t& budget) {
    char buffer[65536];
    while (fd >= 0 && budget > 0) {
        const ssize_t n = ::read(fd, buffer, std::min(sizeof buffer, budget));
        if (n > 0) {
            budget -= static_cast<size_t>(n);
            if (sink)
                sink(stream, std::string_view(buffer, static_cast<size_t>(n)));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return true;
        CloseFd(fd); // the end, or an error that ends it
        return false;
    }
    // Reached when the budget ran out, with the pipe still open, or when fd was closed before the
    // call.
    return fd >= 0;
}

void ChildProcess::Poll(int timeoutMs, const OutputSink& sink, size_t maxBytes) {
    if (pid_ <= 0 || finished_)
        return;
    const Clock::time_point start = Clock::now();
    pollfd fds[2];
    int n = 0;
    for (int fd : {out_, err_})
        if (fd >= 0)
            fds[n++] = {fd, POLLIN, 0};
    // Without pipes to wait on, wait for the end in short slices instead.
    const int wait = std::max(0, timeoutMs);
    if (n > 0) {
        // An interrupted wait just goes on to the reading below. After any other error the pipes
        // are given up, so finishing depends on the reaping alone.
        if (::poll(fds, static_cast<nfds_t>(n), wait) < 0 && errno != EINTR) {
            CloseFd(out_);
            CloseFd(err_);
        }
    } else if (wait > 0 && !reaped_) {
        for (auto until = start + std::chrono::milliseconds(wait); Clock::now() < until;) {
            Reap(false);
            if (reaped_)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    size_t budget = maxBytes;
    // Both streams share one budget and standard output goes first; what does not fit stays in the
    // pipes for a later call.
    Drain(out_, OutputStream::Out, sink, budget);
    Drain(err_, OutputStream::Err, sink, budget);
    Reap(false);

    const Clock::time_point now = Clock::now();
    // The kill goes out once, at the first Poll 400 ms or more after Terminate, and not after
    // reaping, when the pid may no longer be the child's.
    if (terminating_ && !reaped_ && !killed_ && now - terminatedAt_ >= kKillGrace) {
        ::killpg(pid_, SIGKILL);
        killed_ = true;
    }
    if (reaped_) {
        // Something the child started may hold its pipes: give them a moment, then stop reading.
        if ((out_ >= 0 || err_ >= 0) && (terminating_ || now - reapedAt_ >= kPipeGrace)) {
            // Whatever holds the pipes is still in the group, so the group is still there.
            if (terminating_)
                ::killpg(pid_, SIGKILL);
            CloseFd(out_);
            CloseFd(err_);
        }
        // Waiting for both pipes lets output written just before the exit still reach the sink.
        finished_ = out_ < 0 && err_ < 0;
    }
}

void ChildProcess::Terminate() {
    if (pid_ <= 0 || finished_ || terminating_)
        return;
    terminating_ = true;
    terminatedAt_ = Clock::now();
    // Before the child is reaped its id names the group; after, only while something of the
    // group still holds the pipes, and then Poll ends that.
    if (!reaped_)
        ::killpg(pid_, SIGTERM);
}

} // namespace keldo
