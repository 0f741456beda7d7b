// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace keldo {

// The threads work that splits into independent items is spread over: the calling thread and
// Threads() - 1 workers that sleep between jobs. One job runs at a time; a job started from
// inside a job runs its items on the thread that starts it, in order.
class ThreadPool {
public:
    // threads counts the calling thread: 1 runs every item on the caller.
    explicit ThreadPool(int threads);
    ~ThreadPool();
    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;

    // The pool of the process, sized by ConfiguredThreads() when first used.
    static ThreadPool& Shared();

    int Threads() const { return static_cast<int>(workers_.size()) + 1; }

    // Calls item(i, slot) once for every i in [0, count), spread over the threads; slot
    // (0 .. Threads() - 1) tells apart the threads taking part, so each can keep scratch of its
    // own. Returns when every item is done. After an item throws, the items not yet begun are
    // skipped and the exception of the lowest such item is thrown here. done (when given) is
    // called on the calling thread only, with the number of items finished so far, each time
    // the caller finishes an item of its own and once at the end with count.
    void ForEach(size_t count, const std::function<void(size_t index, int slot)>& item,
                 const std::function<void(size_t finished)>& done = {});

private:
    struct Job;
    void WorkerLoop(int slot);
    static void RunItems(Job& job, int slot, bool caller);
    // The workers woken for a job of count items: no more than can take one each.
    void Offer(const std::shared_ptr<Job>& job, size_t count);

    std::vector<std::thread> workers_;
    std::mutex jobMutex_; // one job at a time
    std::mutex mutex_;
    std::condition_variable wake_;
    // The job on offer: a worker that wakes late may still hold it after ForEach has returned
    // (it then finds no item left), so it is shared.
    std::shared_ptr<Job> job_;
    unsigned long generation_ = 0;
    bool stopping_ = false;
};

// The threads the shared pool takes: the environment variable KELDO_THREADS when it holds a
// number from 1 to 256, else the machine's hardware threads (at least 1).
int ConfiguredThreads();

} // namespace keldo
