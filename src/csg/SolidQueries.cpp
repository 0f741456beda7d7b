// SPDX-License-Identifier: GPL-2.0-or-later
#include "csg/SolidQueries.h"

#include "csg/BspTree.h"

#include <utility>

namespace keldo {

// Flattens a BSP tree into an array of planes and child indices, then answers point and segment
// queries from it. The root gets index 0, and each child slot holds either an index or a negative
// leaf code, so the walks end on the sign alone. Segment queries all go through FirstSolid, which
// uses one scratch stack per object, so they must not overlap on the same tree. The cache copies
// the tree again only when the revision it is given differs.
void SolidTree::Build(const BspNode* root) {
    nodes_.clear();
    if (!root)
        return;
    // Depth first, without recursion; each node's children are given their places as they
    // are reached.
    std::vector<std::pair<const BspNode*, int32_t>> todo{{root, 0}};
    nodes_.push_back({});
    while (!todo.empty()) {
        const auto [n, at] = todo.back();
        todo.pop_back();
        nodes_[static_cast<size_t>(at)].plane = n->plane;
        const BspNode* children[2] = {n->front, n->back};
        const bool solid[2] = {n->frontSolid, n->backSolid};
        for (int side = 0; side < 2; ++side) {
            // The solid flag counts only where there is no child; otherwise the child's index
            // replaces it.
            int32_t index = solid[side] ? kSolid : kEmpty;
            if (children[side]) {
                index = static_cast<int32_t>(nodes_.size());
                nodes_.push_back({});
                todo.emplace_back(children[side], index);
            }
            // The node is looked up again because push_back may have moved the array, which would
            // leave an earlier reference dangling.
            nodes_[static_cast<size_t>(at)].child[side] = index;
        }
    }
}

bool SolidTree::PointInSolid(const Vector3& p) const {
    if (nodes_.empty())
        return false;
    int32_t n = 0;
    while (n >= 0) {
        const Node& node = nodes_[static_cast<size_t>(n)];
        n = node.child[node.plane.Distance(p) >= -PLANE_EPSILON ? 0 : 1];
    }
    return n == kSolid;
}

namespace {

// 1 in front of a plane, -1 behind it, 0 within its tolerance.
int Side(double distance) {
    return distance > PLANE_EPSILON ? 1 : distance < -PLANE_EPSILON ? -1 : 0;
}

} // namespace

double SolidTree::FirstSolid(const Vector3& from, const Vector3& to) const {
    if (nodes_.empty())
        return -1.0;
    const Vector3 d = to - from;
    std::vector<Stretch>& stack = stack_;
    stack.clear();
    stack.push_back({0, 0.0, 1.0});
    while (!stack.empty()) {
        const Stretch s = stack.back();
        stack.pop_back();
        if (s.node < 0) {
            // Stretches leave the stack in order of rising t, so the first solid leaf reached
            // gives the nearest entry.
            if (s.node == kSolid)
                return s.t0;
            continue;
        }
        const Node& node = nodes_[static_cast<size_t>(s.node)];
        const double d0 = node.plane.Distance(from + d * s.t0);
        const double d1 = node.plane.Distance(from + d * s.t1);
        const int side0 = Side(d0), side1 = Side(d1);
        // Wholly on one side, or on the plane at one end: the side of the other end.
        if (side0 != -side1 || side0 == 0) {
            // If both ends are within the tolerance, side is 0 and the stretch goes to the front
            // child.
            const int side = side0 != 0 ? side0 : side1;
            stack.push_back({node.child[side >= 0 ? 0 : 1], s.t0, s.t1});
            continue;
        }
        // Crossing: the near part is walked first, so it goes on the stack last.
        const double tm = s.t0 + (s.t1 - s.t0) * (d0 / (d0 - d1));
        // With d0 = 3 and d1 = -1 over [0, 1], tm is 0.75: the front child gets [0, 0.75] and the
        // back child [0.75, 1]. The signs differ here, so d0 - d1 cannot be zero.
        const int nearSide = side0 > 0 ? 0 : 1;
        stack.push_back({node.child[1 - nearSide], tm, s.t1});
        stack.push_back({node.child[nearSide], s.t0, tm});
    }
    return -1.0;
}

double SolidTree::DistanceToSolid(const Vector3& from, const Vector3& dir, double maxDistance) const {
    // Written as a negation so that NaN is refused along with zero and negative distances.
    if (!(maxDistance > 0))
        return -1.0;
    const double t = FirstSolid(from, from + dir * maxDistance);
    return t < 0 ? -1.0 : t * maxDistance;
}

const SolidTree& SolidTreeCache::For(const BspNode* root, uint64_t revision) {
    // built_ forces the first copy even when the revision passed equals the initial 0. A different
    // root under an unchanged revision is not noticed.
    if (!built_ || revision != revision_) {
        tree_.Build(root);
        revision_ = revision;
        built_ = true;
    }
    return tree_;
}

} // namespace keldo
