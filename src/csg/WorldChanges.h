// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "csg/BspTree.h"

#include <unordered_set>
#include <vector>

namespace keldo {

// What applying one brush changed in the nodes that were in the world before it: the empty
// children that took new subtrees, the coplanar chains the inside tests split or hid, the
// empty children whose solid or empty state changed. Undo puts every old node back as it was
// and frees every node made since, so a brush the budget stops leaves the world as it found it.
class WorldChanges {
public:
    // An empty child slot of an old node (or the root of an empty tree) is about to take a new
    // subtree.
    void Linking(BspNode** slot) { slots_.push_back(slot); }
    // An old node's chain is about to be split or hidden.
    void Saving(BspNode* head);
    // What an old node's empty children hold is about to change.
    void SavingCell(BspNode* node) { cells_.push_back({node, node->frontSolid, node->backSolid}); }

    void Undo();

private:
    struct Saved {
        BspNode* node;
        BspNode copy;
    };
    struct Cell {
        BspNode* node;
        bool frontSolid;
        bool backSolid;
    };
    std::vector<BspNode**> slots_;
    std::vector<Cell> cells_;
    std::vector<std::vector<Saved>> chains_;
    std::unordered_set<const BspNode*> savedHeads_;
};

} // namespace keldo
