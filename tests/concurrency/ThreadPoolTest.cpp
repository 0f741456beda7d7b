// SPDX-License-Identifier: GPL-2.0-or-later
#include "concurrency/ThreadPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

namespace keldo {
namespace {

// Checks a thread pool's ForEach by what its caller can observe, and the thread count read from
// the environment. The item functions record into storage made before the job, and the results are
// read after ForEach returns, so the tests rely on the call lasting until its items are finished.
// Where threads may interleave differently from run to run, the expectations hold for any order.
TEST(ThreadPool, EveryItemRunsOnceOnASlotOfItsOwnThread) {
    for (int threads : {1, 2, 16}) {
        ThreadPool pool(threads);
        EXPECT_EQ(pool.Threads(), threads);
        for (size_t count : {size_t{0}, size_t{1}, size_t{1000}}) {
            // Atomic counters, so that an item wrongly run twice at once shows as 2 instead of a
            // lost update.
            std::vector<std::atomic<int>> runs(count);
            // An item that never ran keeps -1 and fails the range check below.
            std::vector<int> slots(count, -1);
            size_t lastDone = 0;
            bool doneInOrder = true;
            pool.ForEach(
                count,
                [&](size_t i, int slot) {
                    runs[i].fetch_add(1);
                    slots[i] = slot;
                },
                [&](size_t finished) {
                    // Plain variables are enough only if reports never overlap. Equal counts in a
                    // row are accepted, falling ones are not.
                    doneInOrder = doneInOrder && finished >= lastDone && finished <= count;
                    lastDone = finished;
                });
            for (size_t i = 0; i < count; ++i) {
                EXPECT_EQ(runs[i].load(), 1) << threads << " threads, item " << i;
                EXPECT_TRUE(slots[i] >= 0 && slots[i] < threads);
            }
            EXPECT_TRUE(doneInOrder);
            EXPECT_EQ(lastDone, count) << "the last report counts every item";
        }
    }
}

TEST(ThreadPool, TheLowestFailingItemsErrorReachesTheCaller) {
    for (int threads : {1, 4}) {
        ThreadPool pool(threads);
        try {
            pool.ForEach(200, [](size_t i, int) {
                // With four threads item 150 may throw before item 7, so keeping the first error
                // to arrive would not be enough.
                if (i == 7 || i == 150)
                    throw std::runtime_error("item " + std::to_string(i));
            });
            ADD_FAILURE() << "no exception";
        } catch (const std::runtime_error& e) {
            // Items after the first failure may be skipped, so 150 may never run; 7 always does.
            EXPECT_EQ(std::string(e.what()), "item 7");
        }
        // The pool still works after a failed job.
        std::atomic<int> sum{0};
        pool.ForEach(10, [&](size_t i, int) { sum += static_cast<int>(i); });
        EXPECT_EQ(sum.load(), 45);
    }
}

TEST(ThreadPool, AJobStartedInsideAJobRunsInOrderOnThatThread) {
    ThreadPool pool(4);
    std::vector<std::vector<size_t>> orders(8);
    pool.ForEach(8, [&](size_t i, int) {
        // The inner job reports slot 0 whatever slot the outer item has. The push_back below takes
        // no lock, so it depends on the inner items staying on one thread.
        pool.ForEach(5, [&](size_t k, int slot) {
            EXPECT_EQ(slot, 0);
            orders[i].push_back(k);
        });
    });
    for (const auto& order : orders)
        EXPECT_EQ(order, (std::vector<size_t>{0, 1, 2, 3, 4}));
}

TEST(ThreadPool, TheEnvironmentSetsTheThreadCount) {
    const char* saved = std::getenv("KELDO_THREADS");
    // Copied because setenv may invalidate the text that getenv returned; afterwards the old
    // pointer is only tested for null.
    const std::string keep = saved ? saved : "";
    struct Case {
        const char* value;
        int expected; // 0: the hardware's count
    };
    for (const Case& c : {Case{"3", 3}, Case{"1", 1}, Case{"256", 256}, Case{"0", 0}, Case{"-2", 0},
                          Case{"12x", 0}, Case{"", 0}, Case{"100000", 0}}) {
        setenv("KELDO_THREADS", c.value, 1);
        // hardware_concurrency may return 0 when the count is unknown, hence the floor of 1.
        const int hardware = std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
        EXPECT_EQ(ConfiguredThreads(), c.expected ? c.expected : hardware) << "\"" << c.value << "\"";
    }
    // An unset variable and an empty one both leave keep empty, so the pointer decides which state
    // to restore.
    if (saved)
        setenv("KELDO_THREADS", keep.c_str(), 1);
    else
        unsetenv("KELDO_THREADS");
}

} // namespace
} // namespace keldo
