#include "brushes/Brush.h"
#include "csg/BspTree.h"
#include "csg/CsgGeometry.h"
#include "csg/RebuildLimits.h"
#include "platform/ScopeExit.h"
#include "textures/TextureLookup.h"

#include <utility>
#include <vector>

namespace keldo {

namespace {

// The brushes of a rebuild in their order: the visible brushes that belong to no entity.
std::vector<CKeldoBrush*> VisitOrder(CKeldoBrush* list) {
    std::vector<CKeldoBrush*> order;
    for (CKeldoBrush* b = list ? list->FirstVisibleWorldBrush() : nullptr; b; b = b->NextVisibleWorldBrush())
        order.push_back(b);
    return order;
}

int ChainLength(const BspNode* n) {
    int length = 0;
    for (; n; n = n->coplanar)
        ++length;
    return length;
}

} // namespace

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

void CConstructiveBsp::OptimalRebuild(Progress* progress, bool water) {
    Touch();
    const NodeLimit budget(BudgetNodes());
    const std::vector<CKeldoBrush*> brushes = VisitOrder(brushList);
    const size_t count = brushes.size();
    std::vector<Box> boxes(count);
    std::vector<char> takes(count);
    TextureLookup lookup(textures);
    for (size_t i = 0; i < count; ++i) {
        CKeldoBrush& b = *brushes[i];
        b.UpdateWorld();
        b.bsp.Clear();
        boxes[i].Add(b.boundsMin);
        boxes[i].Add(b.boundsMax);
        takes[i] = (water || !b.IsWater()) && (b.operation == BRUSH_ADD || b.operation == BRUSH_SUBTRACT);
        if (takes[i] && !FormsClosedSolid(b))
            throw BrushError(b, "its polygons do not form a closed solid");
    }

    // The pieces are made beside the old world, which stays until they are all made. A brush
    // the budget stops frees them again: the list, and the piece it was testing.
    BspNode* head = nullptr;
    BspNode* tail = nullptr;
    BspNode* piece = nullptr;
    const ScopeExit freeUnfinished([&] {
        FreeList(head);
        FreeSubtree(piece);
    });

    // Nodes beyond the budget stop the rebuild, naming the brush whose piece or test needed them.
    auto newPiece = [&](size_t i, int j, bool reversed, int valid) {
        CKeldoBrush& b = *brushes[i];
        BspNode* n = nullptr;
        try {
            n = NewNode();
        } catch (const NodeLimitReached&) {
            throw BrushError(b, BudgetReason());
        }
        PrepareWorldNode(*n, b, j, b.id, reversed, lookup.Find(b.worldPolys[j].texture.name));
        n->nValid = valid;
        return n;
    };
    // A piece whose tests are all done joins the list without its hidden parts: nothing
    // changes them any more, so they are freed now rather than by the compaction at the end.
    auto keep = [&](BspNode* n) {
        n = CompactList(n);
        if (!n)
            return;
        if (tail)
            tail->next = n;
        else
            head = n;
        tail = n;
    };
    // The other brushes taken whose boxes overlap brush i's, in array order.
    auto overlapping = [&](size_t i) {
        std::vector<size_t> near;
        for (size_t m = 0; m < count; ++m)
            if (m != i && takes[m] && boxes[i].Touches(boxes[m], PLANE_EPSILON))
                near.push_back(m);
        return near;
    };
    // Tests every piece of n's chain (as it is now) that can touch brush m.
    auto testChain = [&](BspNode* n, size_t m, auto&& test) {
        const int length = ChainLength(n);
        BspNode* p = n;
        try {
            for (int k = 0; k < length; ++k, p = p->coplanar)
                if (PolygonBox(p->poly).Touches(boxes[m], kTouchSlack))
                    test(p);
        } catch (const NodeLimitReached&) {
            throw BrushError(*brushes[m], BudgetReason());
        }
    };

    // Pass 1: the faces of additive brushes start visible. The clip trees of the other brushes
    // are built one at a time, all from the pool of one scratch tree: a pool per brush would
    // hold twice its polygon count in nodes for every brush of the level.
    CConstructiveBsp clip;
    for (size_t i = 0; i < count; ++i) {
        if (progress)
            progress->Step();
        CKeldoBrush& b = *brushes[i];
        if (!takes[i] || b.operation != BRUSH_ADD)
            continue;
        const std::vector<size_t> near = overlapping(i);
        for (int j = 0; j < b.polyCount; ++j) {
            if (!UsablePolygon(b.worldPolys[j]))
                continue;
            BspNode* n = piece = newPiece(i, j, false, 1);
            for (size_t m : near) {
                CKeldoBrush& other = *brushes[m];
                const bool additive = other.operation == BRUSH_ADD;
                testChain(n, m, [&](BspNode* p) {
                    if (m > i) {
                        if (p->nValid) {
                            clip.BuildClipTree(other, *p);
                            clip.HideTouching(p);
                        }
                    } else if (additive) {
                        if (p->nValid) {
                            clip.BuildClipTree(other, *p);
                            clip.HideInside(p);
                        }
                    } else {
                        clip.BuildClipTree(other, *p);
                        clip.RevealInside(p);
                    }
                });
            }
            piece = nullptr;
            keep(n);
        }
    }

    clip.AbandonPoolTree();
    for (CKeldoBrush* b : brushes)
        b->BuildBsp();

    // Pass 2: the reversed faces of subtractive brushes start hidden.
    for (size_t i = 0; i < count; ++i) {
        if (progress)
            progress->Step();
        CKeldoBrush& b = *brushes[i];
        if (!takes[i] || b.operation != BRUSH_SUBTRACT)
            continue;
        const std::vector<size_t> near = overlapping(i);
        for (int j = 0; j < b.polyCount; ++j) {
            if (!UsablePolygon(b.worldPolys[j]))
                continue;
            BspNode* n = piece = newPiece(i, j, true, 0);
            for (size_t m : near) {
                CKeldoBrush& other = *brushes[m];
                const bool additive = other.operation == BRUSH_ADD;
                // Earlier brushes decide what lies behind the reversed face; later ones hide it
                // where they reach it.
                testChain(n, m, [&](BspNode* p) {
                    if (m > i) {
                        if (p->nValid)
                            other.bsp.HideTouching(p);
                    } else if (additive) {
                        if (!p->nValid)
                            other.bsp.RevealBehind(p);
                    } else if (p->nValid) {
                        other.bsp.HideBehind(p);
                    }
                });
            }
            piece = nullptr;
            keep(n);
        }
    }

    head = CompactList(head);
    // Every piece is made: the old world goes, and the tree is built from the pieces without
    // the budget, as the tree must not be left half built. Its splits are those of pieces that
    // cross the chosen splitters, a small part of what the pieces took.
    Clear();
    BspNode* pieces = std::exchange(head, nullptr);
    if (!pieces)
        return;
    const NodeLimit lifted(NodeLimit::Lifted{});
    root = ChooseSplitter(pieces);
    BspNode* frontList = nullptr;
    BspNode* backList = nullptr;
    Partition(root, pieces, frontList, backList, progress);
    BuildTree(root, frontList, backList, progress);
}

} // namespace keldo
