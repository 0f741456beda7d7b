// SPDX-License-Identifier: GPL-2.0-or-later
#include "concurrency/ThreadPool.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <limits>
#include <string>

namespace keldo {

namespace {
// Set on the threads running a job's items: a job started there runs inline.
thread_local bool insideJob = false;
} // namespace

// Runs the items of one job on a fixed set of workers plus the calling thread. ForEach publishes a
// shared Job through Offer, and every thread taking part draws indices from it in RunItems until
// none is left. The caller then waits for the finished count, withdraws the job and rethrows a
// recorded exception. mutex_ guards what workers wait on, while jobMutex_ lets one shared job run
// at a time.
struct ThreadPool::Job {
    size_t count = 0;
    // Belongs to the caller of ForEach. A worker that comes late may still hold the Job, but it
    // finds no index left and does not follow this pointer.
    const std::function<void(size_t, int)>* item = nullptr;
    std::atomic<size_t> next{0};
    // Counts skipped items too, so it reaches count even after a failure.
    std::atomic<size_t> finished{0};
    std::atomic<bool> failed{false}; // the items taken after a failure are not run
    std::mutex errorMutex;
    std::exception_ptr error;
    size_t errorIndex = std::numeric_limits<size_t>::max();
    const std::function<void(size_t)>* done = nullptr;
    // Signalled when the last item is finished.
    std::mutex finishMutex;
    std::condition_variable allFinished;
};

// The calling thread counts as one: 4 starts three workers with slots 1 to 3, and slot 0 is the
// caller's. With 1 or less there are no workers and ForEach runs inline.
ThreadPool::ThreadPool(int threads) {
    for (int slot = 1; slot < threads; ++slot)
        workers_.emplace_back([this, slot] { WorkerLoop(slot); });
}

ThreadPool::~ThreadPool() {
    {
        std::lock_guard lock(mutex_);
        // Set under the lock so that a worker about to sleep cannot miss it.
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : workers_)
        t.join();
}

ThreadPool& ThreadPool::Shared() {
    static ThreadPool pool(ConfiguredThreads());
    return pool;
}

void ThreadPool::RunItems(Job& job, int slot, bool caller) {
    insideJob = true;
    for (;;) {
        const size_t i = job.next.fetch_add(1, std::memory_order_relaxed);
        if (i >= job.count)
            break;
        if (!job.failed.load(std::memory_order_relaxed)) {
            try {
                (*job.item)(i, slot);
            } catch (...) {
                std::lock_guard lock(job.errorMutex);
                // If items 7 and 3 both throw, the exception of item 3 is kept, whichever came
                // first.
                if (i < job.errorIndex) {
                    job.errorIndex = i;
                    job.error = std::current_exception();
                }
                job.failed.store(true, std::memory_order_relaxed);
            }
        }
        // Release here and acquire in ForEach's wait make the items' writes, and job.error,
        // visible to the caller.
        const size_t finished = job.finished.fetch_add(1, std::memory_order_acq_rel) + 1;
        if (finished == job.count) {
            // Taking the lock keeps the signal from falling between the caller's check and its
            // sleep.
            std::lock_guard lock(job.finishMutex);
            job.allFinished.notify_all();
        }
        if (caller && job.done && *job.done)
            (*job.done)(finished);
    }
    insideJob = false;
}

void ThreadPool::WorkerLoop(int slot) {
    unsigned long seen = 0;
    for (;;) {
        std::shared_ptr<Job> job;
        {
            std::unique_lock lock(mutex_);
            // Comparing generations gives each worker a job at most once and ignores stray
            // wake-ups.
            wake_.wait(lock, [&] { return stopping_ || generation_ != seen; });
            if (stopping_)
                return;
            seen = generation_;
            // The copy keeps the Job alive after ForEach has let go of it; it is null when the job
            // was already withdrawn.
            job = job_;
        }
        if (job)
            RunItems(*job, slot, false);
    }
}

void ThreadPool::Offer(const std::shared_ptr<Job>& job, size_t count) {
    {
        std::lock_guard lock(mutex_);
        job_ = job;
        ++generation_;
    }
    // The caller takes a share itself, so 3 items wake at most 2 workers. count must be at least
    // 1, or the subtraction wraps.
    const size_t helpers = std::min(count - 1, workers_.size());
    if (helpers == workers_.size())
        wake_.notify_all();
    else
        for (size_t i = 0; i < helpers; ++i)
            wake_.notify_one();
}

void ThreadPool::ForEach(size_t count, const std::function<void(size_t, int)>& item,
                         const std::function<void(size_t)>& done) {
    if (count == 0) {
        if (done)
            done(0);
        return;
    }
    // A nested call must not reach jobMutex_: the outer ForEach holds it until its items are
    // finished, so both would wait forever.
    if (workers_.empty() || insideJob || count == 1) {
        // In order on this thread, stopping at the first exception.
        const bool wasInside = insideJob;
        insideJob = true;
        try {
            for (size_t i = 0; i < count; ++i) {
                item(i, 0);
                if (done)
                    done(i + 1);
            }
        } catch (...) {
            insideJob = wasInside;
            throw;
        }
        // Restores the earlier value, since a nested call must leave the flag set for the outer
        // job.
        insideJob = wasInside;
        return;
    }
    std::lock_guard jobLock(jobMutex_);
    auto job = std::make_shared<Job>();
    job->count = count;
    job->item = &item;
    job->done = &done;
    Offer(job, count);
    RunItems(*job, 0, true);
    // Done when every item is: workers that have not woken yet find nothing left to take.
    {
        std::unique_lock lock(job->finishMutex);
        job->allFinished.wait(lock, [&] { return job->finished.load(std::memory_order_acquire) == count; });
    }
    {
        std::lock_guard lock(mutex_);
        job_.reset();
    }
    if (job->error)
        std::rethrow_exception(job->error);
    // A worker may have finished the last item, so the full count is reported here.
    if (done)
        done(count);
}

int ConfiguredThreads() {
    if (const char* text = std::getenv("KELDO_THREADS")) {
        char* end = nullptr;
        const long n = std::strtol(text, &end, 10);
        // The whole text must be a number from 1 to 256; "8x", "0" or "300" fall back to the
        // hardware count.
        if (end != text && *end == '\0' && n >= 1 && n <= 256)
            return static_cast<int>(n);
    }
    const unsigned hardware = std::thread::hardware_concurrency();
    // 0 means the count is unknown.
    return hardware == 0 ? 1 : static_cast<int>(hardware);
}

} // namespace keldo
