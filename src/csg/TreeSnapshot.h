#pragma once

#include "csg/BspTree.h"

#include <cstddef>
#include <vector>

namespace keldo {

// A BSP tree copied node for node, its links kept as indices, so that it can be made again
// exactly as it was (see CConstructiveBsp::TakeSnapshot).
class TreeSnapshot {
public:
    bool empty() const { return nodes_.empty(); }
    size_t NodeCount() const { return nodes_.size(); }
    size_t Bytes() const { return nodes_.capacity() * sizeof(BspNode) + links_.capacity() * sizeof(Links); }

private:
    friend class CConstructiveBsp;
    static constexpr int kNone = -1;
    struct Links {
        int front = kNone;
        int back = kNone;
        int coplanar = kNone;
    };
    // Node 0 is the root; every node's links name other entries.
    std::vector<BspNode> nodes_;
    std::vector<Links> links_;
    int nodeCount = 0, coplanarCount = 0, insertedCount = 0, splitCount = 0, totalCount = 0;
};

} // namespace keldo
