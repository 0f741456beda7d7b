#include "concurrency/ThreadPool.h"

#include <atomic>
#include <cstdlib>
#include <limits>
#include <string>

namespace keldo {

namespace {
// Set on the threads running a job's items: a job started there runs inline.
thread_local bool insideJob = false;
} // namespace

struct ThreadPool::Job {
    size_t count = 0;
    const std::function<void(size_t, int)>* item = nullptr;
    std::atomic<size_t> next{0};
    std::atomic<size_t> finished{0};
    std::mutex errorMutex;
    std::exception_ptr error;
    size_t errorIndex = std::numeric_limits<size_t>::max();
    const std::function<void(size_t)>* done = nullptr;
};

ThreadPool::ThreadPool(int threads) {
    for (int slot = 1; slot < threads; ++slot)
        workers_.emplace_back([this, slot] { WorkerLoop(slot); });
}

ThreadPool::~ThreadPool() {
    {
        std::lock_guard lock(mutex_);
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
        try {
            (*job.item)(i, slot);
        } catch (...) {
            std::lock_guard lock(job.errorMutex);
            if (i < job.errorIndex) {
                job.errorIndex = i;
                job.error = std::current_exception();
            }
            job.next.store(job.count, std::memory_order_relaxed); // skip the rest
        }
        const size_t finished = job.finished.fetch_add(1, std::memory_order_acq_rel) + 1;
        if (caller && job.done && *job.done)
            (*job.done)(finished);
    }
    insideJob = false;
}

void ThreadPool::WorkerLoop(int slot) {
    unsigned long seen = 0;
    for (;;) {
        Job* job = nullptr;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || generation_ != seen; });
            if (stopping_)
                return;
            seen = generation_;
            job = job_;
        }
        RunItems(*job, slot, false);
        {
            std::lock_guard lock(mutex_);
            if (--busy_ == 0)
                finished_.notify_all();
        }
    }
}

void ThreadPool::ForEach(size_t count, const std::function<void(size_t, int)>& item,
                         const std::function<void(size_t)>& done) {
    if (count == 0) {
        if (done)
            done(0);
        return;
    }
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
        insideJob = wasInside;
        return;
    }
    std::lock_guard jobLock(jobMutex_);
    Job job;
    job.count = count;
    job.item = &item;
    job.done = &done;
    {
        std::lock_guard lock(mutex_);
        job_ = &job;
        busy_ = static_cast<int>(workers_.size());
        ++generation_;
    }
    wake_.notify_all();
    RunItems(job, 0, true);
    {
        std::unique_lock lock(mutex_);
        finished_.wait(lock, [&] { return busy_ == 0; });
        job_ = nullptr;
    }
    if (job.error)
        std::rethrow_exception(job.error);
    if (done)
        done(count);
}

int ConfiguredThreads() {
    if (const char* text = std::getenv("KELDO_THREADS")) {
        char* end = nullptr;
        const long n = std::strtol(text, &end, 10);
        if (end != text && *end == '\0' && n >= 1 && n <= 256)
            return static_cast<int>(n);
    }
    const unsigned hardware = std::thread::hardware_concurrency();
    return hardware == 0 ? 1 : static_cast<int>(hardware);
}

} // namespace keldo
