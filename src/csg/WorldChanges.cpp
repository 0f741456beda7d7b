// SPDX-License-Identifier: GPL-2.0-or-later
#include "csg/WorldChanges.h"

#include <unordered_set>

namespace keldo {

void WorldChanges::Saving(BspNode* head) {
    if (!savedHeads_.insert(head).second)
        return;
    std::vector<Saved>& chain = chains_.emplace_back();
    for (BspNode* n = head; n; n = n->coplanar)
        chain.push_back({n, *n});
}

void WorldChanges::Undo() {
    // New subtrees first, latest first: each hangs from an old node or from an empty root.
    for (auto slot = slots_.rbegin(); slot != slots_.rend(); ++slot) {
        FreeSubtree(**slot);
        **slot = nullptr;
    }
    // Then the chains: the pieces split off since are freed and the old members copied back,
    // all but their children, which are the old ones again now that the new subtrees are gone
    // (a copy may have been taken after a new subtree was hung there).
    for (const std::vector<Saved>& chain : chains_) {
        std::unordered_set<const BspNode*> old;
        for (const Saved& s : chain)
            old.insert(s.node);
        for (BspNode* n = chain.front().node->coplanar; n;) {
            BspNode* following = n->coplanar;
            if (!old.count(n)) {
                n->coplanar = nullptr;
                CConstructiveBsp::FreeNode(n);
            }
            n = following;
        }
        for (const Saved& s : chain) {
            BspNode* front = s.node->front;
            BspNode* back = s.node->back;
            *s.node = s.copy;
            s.node->front = front;
            s.node->back = back;
        }
    }
    for (auto cell = cells_.rbegin(); cell != cells_.rend(); ++cell) {
        cell->node->frontSolid = cell->frontSolid;
        cell->node->backSolid = cell->backSolid;
    }
    slots_.clear();
    cells_.clear();
    chains_.clear();
    savedHeads_.clear();
}

} // namespace keldo
