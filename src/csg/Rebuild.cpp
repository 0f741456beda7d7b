// SPDX-License-Identifier: GPL-2.0-or-later
#include "brushes/Brush.h"
#include "csg/BspTree.h"
#include "csg/CsgGeometry.h"
#include "csg/RebuildLimits.h"
#include "platform/ScopeExit.h"
#include "textures/TextureLookup.h"

#include <utility>
#include <vector>

namespace keldo {

void CConstructiveBsp::TakeTree(CConstructiveBsp& other) {
    Clear();
    std::swap(root, other.root);
    std::swap(poolTree_, other.poolTree_);
    std::swap(newHeads_, other.newHeads_);
    std::swap(trackedRoot_, other.trackedRoot_);
    std::swap(newTracked_, other.newTracked_);
    nodeCount = other.nodeCount;
    coplanarCount = other.coplanarCount;
    insertedCount = other.insertedCount;
    splitCount = other.splitCount;
    totalCount = other.totalCount;
    other.Clear();
    Touch();
}

void CConstructiveBsp::QuickRebuild(Progress* progress, bool water) {
    Touch();
    // Built beside the old world, which stays until the new one is complete.
    const NodeLimit budget(BudgetNodes());
    CConstructiveBsp fresh;
    fresh.brushList = brushList;
    fresh.textures = textures;
    TextureLookup lookup(textures);
    for (CKeldoBrush* b = brushList ? brushList->FirstVisibleWorldBrush() : nullptr; b;
         b = b->NextVisibleWorldBrush()) {
        if (progress)
            progress->Step();
        // Numbered by id, so the nodes find their brush again after the list changes.
        if (water || !b->IsWater()) {
            try {
                fresh.Apply(*b, b->id, nullptr, &lookup);
            } catch (const NodeLimitReached&) {
                throw BrushError(*b, BudgetReason());
            }
        }
    }
    TakeTree(fresh);
}

} // namespace keldo
