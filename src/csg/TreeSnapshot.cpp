// SPDX-License-Identifier: GPL-2.0-or-later
#include "csg/TreeSnapshot.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

namespace keldo {

namespace {

// Where a node's vertex array lies within its bytes.
struct VertexSpan {
    // Byte offsets from the start of the node; end is one past the whole array, used or not.
    size_t start;
    size_t end;
};

// Only addresses are taken, so this also works on a node whose contents are not filled in yet, and
// the span is the same for every node. Add and Fill rely on both.
VertexSpan VerticesOf(const BspNode& n) {
    const auto* base = reinterpret_cast<const unsigned char*>(&n);
    const auto* first = reinterpret_cast<const unsigned char*>(&n.poly.vertices[0]);
    const size_t start = static_cast<size_t>(first - base);
    return {start, start + sizeof(n.poly.vertices)};
}

// The clamp keeps an out-of-range count from reaching outside the array. Add and Fill both size
// the vertex part with this, so the bytes written and read agree.
size_t UsedVertexBytes(const BspNode& n) {
    return static_cast<size_t>(std::clamp(n.poly.vertexCount, 0, kMaxPolyVertices)) * sizeof(Vector3);
}

} // namespace

void TreeSnapshot::Add(const BspNode& node) {
    ++count_;
    if constexpr (kByBytes) {
        // The pointers are cleared in a copy because the tree still uses the node itself.
        // TakeSnapshot records front, back and coplanar as indices; next and brush come back as
        // null.
        BspNode n = node;
        n.front = n.back = n.coplanar = n.next = nullptr;
        n.brush = nullptr;
        const auto* p = reinterpret_cast<const unsigned char*>(&n);
        const VertexSpan v = VerticesOf(n);
        bytes_.insert(bytes_.end(), p, p + v.start + UsedVertexBytes(n));
        bytes_.insert(bytes_.end(), p + v.end, p + sizeof(BspNode));
    } else {
        nodes_.push_back(node);
        BspNode& n = nodes_.back();
        n.front = n.back = n.coplanar = n.next = nullptr;
        n.brush = nullptr;
    }
}

// Reads the parts in the order Add wrote them: head, used vertices, tail. Stored nodes differ in
// length, so they must be filled from 0 upwards with the same running offset; i matters only for
// whole copies.
void TreeSnapshot::Fill(size_t& offset, size_t i, BspNode& node) const {
    if constexpr (kByBytes) {
        auto* p = reinterpret_cast<unsigned char*>(&node);
        const VertexSpan v = VerticesOf(node);
        // The vertex count lies before the vertices, so the head says how many follow.
        std::memcpy(p, bytes_.data() + offset, v.start);
        offset += v.start;
        const size_t used = UsedVertexBytes(node);
        std::memcpy(p + v.start, bytes_.data() + offset, used);
        offset += used;
        // The part that was not stored is zeroed, so nothing of the node's earlier contents
        // remains behind the used vertices.
        std::memset(p + v.start + used, 0, v.end - v.start - used);
        std::memcpy(p + v.end, bytes_.data() + offset, sizeof(BspNode) - v.end);
        offset += sizeof(BspNode) - v.end;
    } else {
        node = nodes_[i];
    }
}

TreeSnapshot CConstructiveBsp::TakeSnapshot() const {
    TreeSnapshot s;
    s.nodeCount = nodeCount;
    s.coplanarCount = coplanarCount;
    s.insertedCount = insertedCount;
    s.splitCount = splitCount;
    s.totalCount = totalCount;
    if (!root)
        return s;

    // Every node, heads and the members of their coplanar chains, numbered as first met.
    std::vector<const BspNode*> order;
    std::unordered_map<const BspNode*, int> index;
    // A node met again keeps its first number, because emplace leaves an existing entry alone.
    auto number = [&](const BspNode* n) {
        if (!n)
            return TreeSnapshot::kNone;
        const auto [it, added] = index.emplace(n, static_cast<int>(order.size()));
        if (added)
            order.push_back(n);
        return it->second;
    };
    number(root);
    // order serves as the queue and grows during the loop, hence the index and the size read
    // afresh each time. Nodes are added in this order, so entry i of links_ belongs to stored node
    // i. A root with only a front and a back child gets 0, they get 1 and 2, and links_[0] is {1,
    // 2, -1}.
    for (size_t i = 0; i < order.size(); ++i) {
        const BspNode* n = order[i];
        s.Add(*n);
        // number() may append to order; the links go in this node's slot.
        const int front = number(n->front);
        const int back = number(n->back);
        const int coplanar = number(n->coplanar);
        s.links_.push_back({front, back, coplanar});
    }
    s.bytes_.shrink_to_fit();
    s.nodes_.shrink_to_fit();
    s.links_.shrink_to_fit();
    return s;
}

void CConstructiveBsp::RestoreSnapshot(const TreeSnapshot& s) {
    Clear();
    if (!s.empty()) {
        std::vector<BspNode*> made(s.count_);
        size_t offset = 0;
        for (size_t i = 0; i < made.size(); ++i) {
            made[i] = NewNode();
            s.Fill(offset, i, *made[i]);
        }
        auto at = [&](int i) { return i == TreeSnapshot::kNone ? nullptr : made[static_cast<size_t>(i)]; };
        // Links are set in a second pass because they can name nodes with higher numbers, which
        // must exist first.
        for (size_t i = 0; i < made.size(); ++i) {
            made[i]->front = at(s.links_[i].front);
            made[i]->back = at(s.links_[i].back);
            made[i]->coplanar = at(s.links_[i].coplanar);
        }
        root = made[0];
    }
    // Which heads are new is not known from the copy: the next clearing walks the whole tree.
    newTracked_ = false;
    // The counters are assigned after Clear() and the rebuilding, so the saved values are the ones
    // that stand.
    nodeCount = s.nodeCount;
    coplanarCount = s.coplanarCount;
    insertedCount = s.insertedCount;
    splitCount = s.splitCount;
    totalCount = s.totalCount;
    Touch();
}

} // namespace keldo
