// SPDX-License-Identifier: GPL-2.0-or-later
#include "csg/BspTree.h"

#include "brushes/Brush.h"
#include "csg/RebuildLimits.h"
#include "geometry/PolygonColour.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <unordered_map>
#include <vector>

namespace keldo {

void BspNode::SetPolygon(const CKeldoPoly& p) {
    poly = p;
    poly.colour = NextPolygonColour();
    plane = ComputePlane(poly);
}

void BspNode::BoundList() {
    const int count = std::clamp(poly.vertexCount, 0, kMaxPolyVertices);
    if (count == 0)
        return;
    listMin = listMax = poly.vertices[0];
    for (int i = 1; i < count; ++i) {
        const Vector3& v = poly.vertices[i];
        listMin = {std::min(listMin.x, v.x), std::min(listMin.y, v.y), std::min(listMin.z, v.z)};
        listMax = {std::max(listMax.x, v.x), std::max(listMax.y, v.y), std::max(listMax.z, v.z)};
    }
}

bool UsablePolygon(const CKeldoPoly& poly) {
    if (poly.vertexCount < 3 || poly.vertexCount > kMaxPolyVertices)
        return false;
    // Collinear or collapsed polygons have no plane; slivers below this area add nothing.
    const double area = PolygonArea(poly);
    return HasPlane(ComputePlane(poly)) && std::isfinite(area) && area > 0.5e-4;
}

uint64_t CConstructiveBsp::NextRevision() {
    static std::atomic<uint64_t> counter{0};
    return counter.fetch_add(1, std::memory_order_relaxed) + 1;
}

CConstructiveBsp::CConstructiveBsp() = default;

CConstructiveBsp::~CConstructiveBsp() {
    Clear();
    NodeLimit::Give(poolCapacity_);
}

BspNode* CConstructiveBsp::NewNode() {
    NodeLimit::Take(1);
    try {
        return new BspNode();
    } catch (...) {
        NodeLimit::Give(1);
        throw;
    }
}

void CConstructiveBsp::FreeNode(BspNode* node) {
    if (!node)
        return;
    delete node;
    NodeLimit::Give(1);
}

void FreeSubtree(BspNode* node) {
    ForEachHead(node, [](BspNode* n) {
        BspNode* c = n->coplanar;
        while (c) {
            BspNode* following = c->coplanar;
            CConstructiveBsp::FreeNode(c);
            c = following;
        }
        CConstructiveBsp::FreeNode(n);
    });
}

void FreeList(BspNode* list) {
    while (list) {
        BspNode* following = list->next;
        FreeSubtree(list);
        list = following;
    }
}

void CConstructiveBsp::Clear() {
    Touch();
    // A tree of pool nodes is only forgotten: the pool owns its nodes.
    if (!poolTree_)
        FreeSubtree(root);
    root = nullptr;
    poolTree_ = false;
    newHeads_.clear();
    trackedRoot_ = nullptr;
    newTracked_ = true;
    nodeCount = coplanarCount = insertedCount = splitCount = totalCount = 0;
}

void CConstructiveBsp::ResetPool(int n) {
    Touch();
    const size_t need = n > 0 ? 2 * static_cast<size_t>(n) : 0;
    if (poolCapacity_ < need)
        GrowPool(need - poolCapacity_);
    // Nodes are zeroed as they are handed out: zeroing the whole pool here would cost the same
    // for every clip tree however few nodes it takes.
    poolUsed_ = 0;
    poolChunk_ = 0;
    poolOffset_ = 0;
}

void CConstructiveBsp::GrowPool(size_t count) {
    NodeLimit::Take(count);
    try {
        poolChunks_.push_back(std::make_unique<BspNode[]>(count));
        poolChunkSizes_.push_back(count);
    } catch (...) {
        if (poolChunks_.size() > poolChunkSizes_.size())
            poolChunks_.pop_back();
        NodeLimit::Give(count);
        throw;
    }
    poolCapacity_ += count;
}

BspNode* CConstructiveBsp::TakePoolNode() {
    Touch();
    while (poolChunk_ < poolChunks_.size() && poolOffset_ == poolChunkSizes_[poolChunk_]) {
        ++poolChunk_;
        poolOffset_ = 0;
    }
    if (poolChunk_ == poolChunks_.size()) {
        // Used up: a new chunk, so the nodes already handed out stay where they are.
        GrowPool(poolCapacity_ > 16 ? poolCapacity_ : 16);
        poolOffset_ = 0;
    }
    BspNode* node = &poolChunks_[poolChunk_][poolOffset_++];
    *node = BspNode();
    node->isNew = 0;
    node->nValid = 0;
    node->nBid = 0;
    ++poolUsed_;
    return node;
}

void CConstructiveBsp::TrackNewHead(BspNode* node) {
    if (root == node) {
        // A new tree: whatever was tracked before belongs to no tree any more.
        newHeads_.clear();
        trackedRoot_ = node;
        newTracked_ = true;
    }
    newHeads_.push_back(node);
}

void CConstructiveBsp::ClearNewFlags() {
    Touch();
    if (newTracked_ && trackedRoot_ == root) {
        for (BspNode* n : newHeads_)
            n->isNew = 0;
    } else {
        ForEachHead(root, [](BspNode* n) { n->isNew = 0; });
    }
    newHeads_.clear();
    trackedRoot_ = root;
    newTracked_ = true;
}

void CConstructiveBsp::CollectStatistics() {
    nodeCount = coplanarCount = splitCount = totalCount = 0;
    ForEachHead(root, [this](BspNode* n) {
        ++nodeCount;
        if (n->nValid)
            ++totalCount;
        for (BspNode* c = n->coplanar; c; c = c->coplanar)
            ++coplanarCount;
    });
    splitCount = nodeCount - insertedCount + coplanarCount;
}

void CConstructiveBsp::RelinkBrushes(CKeldoBrush* list) {
    Touch();
    // The first brush of the list with each id, as FindById from the head would answer.
    std::unordered_map<int, CKeldoBrush*> byId;
    for (CKeldoBrush* b = list; b; b = b->next)
        byId.emplace(b->id, b);
    ForEachHead(root, [&byId](BspNode* n) {
        for (BspNode* c = n; c; c = c->coplanar) {
            const auto found = byId.find(c->nBid);
            c->brush = found == byId.end() ? nullptr : found->second;
            // A world polygon's record names its texture only where it is not its brush's.
            if (c->brush && c->poly.texture.name.empty())
                c->poly.texture.name = c->brush->NameHandle();
        }
    });
}

BspNode* CConstructiveBsp::CompactList(BspNode* list) {
    Touch();
    return CompactNodeList(list);
}

BspNode* CompactNodeList(BspNode* list) {
    // A chain member can stand in for its entry: give it the entry's successor.
    for (BspNode* e = list; e; e = e->next)
        for (BspNode* c = e->coplanar; c; c = c->coplanar)
            c->next = e->next;

    BspNode* head = nullptr;
    BspNode* tail = nullptr;
    BspNode* e = list;
    while (e) {
        if (e->nValid) {
            // Keep the entry; drop its invisible chain members.
            BspNode* kept = e;
            BspNode* c = e->coplanar;
            while (c) {
                BspNode* following = c->coplanar;
                if (c->nValid) {
                    kept->coplanar = c;
                    kept = c;
                } else {
                    CConstructiveBsp::FreeNode(c);
                }
                c = following;
            }
            kept->coplanar = nullptr;
            BspNode* following = e->next;
            e->next = nullptr;
            if (tail)
                tail->next = e;
            else
                head = e;
            tail = e;
            e = following;
        } else {
            // The first chain member (if any) takes the entry's place and is examined in turn.
            BspNode* stand = e->coplanar;
            BspNode* following = e->next;
            CConstructiveBsp::FreeNode(e);
            e = stand ? stand : following;
        }
    }
    return head;
}

} // namespace keldo
