// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Building a tree from polygon lists, the splitters chosen from an index of each list that is
// kept up to date through the partitions.

#include "csg/BspSplitterChoice.h"

#include <cstddef>
#include <functional>

namespace keldo::bsp_build {

// Partition of a list that belongs to no tree yet.
void PartitionNodes(BspNode* splitter, BspNode* list, BspNode*& frontList, BspNode*& backList);

// Builds a tree from polygon lists as ChooseSplitter, Partition and BuildTree do, keeping
// each list's index up to date through the partitions instead of making it anew.
class TreeBuilder {
public:
    explicit TreeBuilder(Progress* progress) : progress_(progress) {}

    // Builds the node's subtrees from its front and back lists. The directions of the extents
    // are found from the two lists, unless taken from another builder before.
    void Run(BspNode* node, BspNode* frontList, BspNode* backList);
    void UseDirections(const TreeBuilder& other) {
        store_.UseDirections(other.store_);
        haveDirections_ = true;
    }
    void FindDirections(BspNode* frontList, BspNode* backList) {
        store_.FindDirections({frontList, backList});
        haveDirections_ = true;
    }
    // Long lists have their splitter chosen on the pool's threads.
    void ChooseOn(ThreadPool& pool) { pool_ = &pool; }
    // Lists of at most `length` entries are not built but handed to defer (linked through
    // next), with the node and side they belong under, in the order Run would build them.
    using Defer = std::function<void(BspNode* parent, bool front, BspNode* list, size_t length)>;
    void DeferUpTo(size_t length, Defer defer) {
        deferLength_ = length;
        defer_ = std::move(defer);
    }

private:
    // Where the polygon goes: as Partition's ClassifyPolygon, sparing the vertices where the
    // extent or the bounding box already decides.
    int Classify(uint32_t id, const Plane& plane, int axis, double k) const;
    // Partition of an unchained list, with the indexes of the two new lists.
    void Split(BspNode* splitter, ListIndex& list, ListIndex& front, ListIndex& back);
    ListIndex Index(BspNode* list) { return ListIndex::Of(store_, list); }
    // The entries of an unchained list, linked through next in their order.
    BspNode* Link(const ListIndex& list) const;

    Progress* progress_;
    ItemStore store_;
    bool haveDirections_ = false;
    ThreadPool* pool_ = nullptr;
    PoolMarks marks_;
    size_t deferLength_ = 0;
    Defer defer_;
};

} // namespace keldo::bsp_build
