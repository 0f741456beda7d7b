// SPDX-License-Identifier: GPL-2.0-or-later
// The tree build's entry points: the splitter choice and partition of one list, and the whole
// build on one thread or on a pool's.
#include "csg/BspTree.h"
#include "concurrency/ThreadPool.h"
#include "csg/BspSplitterChoice.h"
#include "csg/BspTreeBuilder.h"
#include "geometry/DeferredColours.h"

#include <algorithm>
#include <atomic>
#include <deque>
#include <vector>

namespace keldo {

using bsp_build::Choose;
using bsp_build::ItemStore;
using bsp_build::ListIndex;
using bsp_build::PartitionNodes;
using bsp_build::TreeBuilder;

BspNode* CConstructiveBsp::ChooseSplitter(BspNode* list) {
    if (!list)
        return nullptr;
    ItemStore store;
    store.FindDirections({list});
    ListIndex index = ListIndex::Of(store, list);
    return Choose(store, index);
}

void CConstructiveBsp::Partition(BspNode* splitter, BspNode* list, BspNode*& frontList, BspNode*& backList,
                                 Progress* progress) {
    Touch();
    if (progress)
        progress->Step();
    PartitionNodes(splitter, list, frontList, backList);
}

namespace {

// Steps taken on any thread, passed on to the progress by the thread that runs the build.
class SharedSteps : public Progress {
public:
    explicit SharedSteps(Progress* to) : to_(to) {}
    void Step() override { taken_.fetch_add(1, std::memory_order_relaxed); }
    void PassOn() {
        for (const size_t taken = taken_.load(std::memory_order_relaxed); to_ && passed_ < taken; ++passed_)
            to_->Step();
    }

private:
    Progress* to_;
    std::atomic<size_t> taken_{0};
    size_t passed_ = 0;
};

int ListLength(const BspNode* list) {
    int n = 0;
    for (; list; list = list->next)
        ++n;
    return n;
}

} // namespace

// The subtrees of different nodes are independent. This thread builds the top of the tree,
// choosing the splitters of long lists on the pool's threads, and leaves every list short
// enough for one thread to the pool, each to be built into its whole subtree there. The
// result is the tree one thread builds: the splitter of a list depends on the list alone, and
// the colours of the split pieces are drawn afterwards in the order one thread draws them.
void CConstructiveBsp::BuildTreeOn(ThreadPool& pool, BspNode* node, BspNode* frontList, BspNode* backList,
                                   Progress* progress) {
    Touch();
    if (pool.Threads() <= 1) {
        TreeBuilder(progress).Run(node, frontList, backList);
        return;
    }
    struct Deferred {
        BspNode* parent;
        bool front;
        BspNode* list;
        size_t length;
    };
    DeferredColours colours;
    // What this thread drew before the first deferred list, between each two and after the
    // last; and what each deferred list's subtree drew.
    std::deque<std::vector<uint32_t>> between(1);
    std::vector<Deferred> deferred;
    const size_t total = static_cast<size_t>(ListLength(frontList) + ListLength(backList));
    TreeBuilder top(progress);
    top.FindDirections(frontList, backList);
    top.ChooseOn(pool);
    {
        DeferredColours::Recording recording(colours, between.back());
        top.DeferUpTo(std::max<size_t>(64, total / (static_cast<size_t>(pool.Threads()) * 4)),
                      [&](BspNode* parent, bool front, BspNode* list, size_t length) {
                          deferred.push_back({parent, front, list, length});
                          between.emplace_back();
                          recording.Switch(between.back());
                      });
        top.Run(node, frontList, backList);
    }

    // The longest lists first, so that the threads finish together.
    std::vector<size_t> order(deferred.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return deferred[a].length > deferred[b].length; });
    std::vector<std::vector<uint32_t>> drawn(deferred.size());
    SharedSteps steps(progress);
    pool.ForEach(
        order.size(),
        [&](size_t k, int) {
            const Deferred& d = deferred[order[k]];
            TreeBuilder builder(&steps);
            builder.UseDirections(top);
            const DeferredColours::Recording recording(colours, drawn[order[k]]);
            builder.Run(d.parent, d.front ? d.list : nullptr, d.front ? nullptr : d.list);
        });
    // Passed on once the subtrees are built: a step may repaint the views, which walk the tree.
    steps.PassOn();

    for (size_t i = 0; i < deferred.size(); ++i) {
        colours.Draw(between[i]);
        colours.Draw(drawn[i]);
    }
    colours.Draw(between.back());
    ForEachHead(node, [&colours](BspNode* n) {
        for (BspNode* c = n; c; c = c->coplanar)
            c->poly.colour = colours.Resolve(c->poly.colour);
    });
}

void CConstructiveBsp::BuildTree(BspNode* node, BspNode* frontList, BspNode* backList, Progress* progress) {
    Touch();
    TreeBuilder(progress).Run(node, frontList, backList);
}

} // namespace keldo
