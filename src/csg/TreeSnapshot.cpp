#include "csg/TreeSnapshot.h"

#include <unordered_map>

namespace keldo {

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
    auto number = [&](const BspNode* n) {
        if (!n)
            return TreeSnapshot::kNone;
        const auto [it, added] = index.emplace(n, static_cast<int>(order.size()));
        if (added)
            order.push_back(n);
        return it->second;
    };
    number(root);
    for (size_t i = 0; i < order.size(); ++i) {
        const BspNode* n = order[i];
        s.nodes_.push_back(*n);
        BspNode& copy = s.nodes_.back();
        copy.front = copy.back = copy.coplanar = copy.next = nullptr;
        copy.brush = nullptr;
        // number() may append to order; the links are filled in below, in this node's slot.
        s.links_.push_back({});
        const int front = number(n->front);
        const int back = number(n->back);
        const int coplanar = number(n->coplanar);
        s.links_[i] = {front, back, coplanar};
    }
    return s;
}

void CConstructiveBsp::RestoreSnapshot(const TreeSnapshot& s) {
    Clear();
    if (!s.nodes_.empty()) {
        std::vector<BspNode*> made(s.nodes_.size());
        for (size_t i = 0; i < made.size(); ++i) {
            made[i] = NewNode();
            *made[i] = s.nodes_[i];
        }
        auto at = [&](int i) { return i == TreeSnapshot::kNone ? nullptr : made[static_cast<size_t>(i)]; };
        for (size_t i = 0; i < made.size(); ++i) {
            made[i]->front = at(s.links_[i].front);
            made[i]->back = at(s.links_[i].back);
            made[i]->coplanar = at(s.links_[i].coplanar);
        }
        root = made[0];
    }
    // Which heads are new is not known from the copy: the next clearing walks the whole tree.
    newTracked_ = false;
    nodeCount = s.nodeCount;
    coplanarCount = s.coplanarCount;
    insertedCount = s.insertedCount;
    splitCount = s.splitCount;
    totalCount = s.totalCount;
    Touch();
}

} // namespace keldo
