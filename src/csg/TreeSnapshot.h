// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "csg/BspTree.h"

#include <cstddef>
#include <type_traits>
#include <vector>

namespace keldo {

// A BSP tree copied node for node, its links kept as indices, so that it can be made again
// exactly as it was (see CConstructiveBsp::TakeSnapshot). A node is kept as its bytes without
// the unused end of its vertex array, which is most of a node; were nodes ever to hold
// anything a byte copy cannot copy, they would be kept as whole copies instead.
class TreeSnapshot {
public:
    bool empty() const { return count_ == 0; }
    size_t NodeCount() const { return count_; }
    size_t Bytes() const {
        return bytes_.capacity() + nodes_.capacity() * sizeof(BspNode) + links_.capacity() * sizeof(Links);
    }

private:
    friend class CConstructiveBsp;
    static constexpr bool kByBytes = std::is_trivially_copyable_v<BspNode>;
    static constexpr int kNone = -1;
    struct Links {
        int front = kNone;
        int back = kNone;
        int coplanar = kNone;
    };

    void Add(const BspNode& node);
    // Node i of the snapshot, without links or brush, into node.
    void Fill(size_t& offset, size_t i, BspNode& node) const;

    size_t count_ = 0;
    std::vector<unsigned char> bytes_; // the nodes in order, when kept as bytes
    std::vector<BspNode> nodes_;       // otherwise
    // Node 0 is the root; every node's links name other entries.
    std::vector<Links> links_;
    int nodeCount = 0, coplanarCount = 0, insertedCount = 0, splitCount = 0, totalCount = 0;
};

} // namespace keldo
