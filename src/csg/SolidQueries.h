// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "geometry/Polygon.h"
#include "geometry/Vector3.h"

#include <cstdint>
#include <vector>

namespace keldo {

struct BspNode;

// Where a tree's solid lies, asked fast: a compact copy of the tree's planes and of what each
// of its empty children stands for (BspNode::frontSolid, backSolid), so a point is solid when
// the child it falls in is. An empty tree holds no solid. The copy is made once per state of
// the tree; queries walk the small nodes without touching the polygons.
class SolidTree {
public:
    SolidTree() = default;
    explicit SolidTree(const BspNode* root) { Build(root); }
    void Build(const BspNode* root);

    // Whether p lies in solid; a point within the plane tolerance of a node's plane goes to the
    // front (empty) side there.
    bool PointInSolid(const Vector3& p) const;
    // How far along the ray from `from` in direction dir (in units of dir's length) it first
    // enters solid, within maxDistance; negative when it stays in empty space that far. A ray
    // that starts in solid answers 0.
    double DistanceToSolid(const Vector3& from, const Vector3& dir, double maxDistance) const;
    // Whether the segment a..b runs through empty space only. Where it lies within the plane
    // tolerance of a node's plane, that stretch counts with the side of the rest of the segment,
    // so a segment ending on a floor or wall is still clear.
    bool SegmentClear(const Vector3& a, const Vector3& b) const { return FirstSolid(a, b) < 0; }

    size_t NodeCount() const { return nodes_.size(); }

private:
    // A child index, or one of the two leaves.
    static constexpr int32_t kEmpty = -1;
    static constexpr int32_t kSolid = -2;
    struct Node {
        Plane plane;
        int32_t child[2]; // [0] front, [1] back
    };
    // The stretch [t0, t1] of a segment still to be walked from a node (or a leaf).
    struct Stretch {
        int32_t node;
        double t0, t1;
    };
    // The first t at which the segment from..to enters solid, walked front to back; negative
    // when it never does.
    double FirstSolid(const Vector3& from, const Vector3& to) const;

    std::vector<Node> nodes_; // the root first; none for an empty tree
    mutable std::vector<Stretch> stack_; // kept between queries (one thread, as the views)
};

// A tree's solid copy kept for as long as the tree does not change (its revision).
class SolidTreeCache {
public:
    const SolidTree& For(const BspNode* root, uint64_t revision);

private:
    SolidTree tree_;
    uint64_t revision_ = 0;
    bool built_ = false;
};

} // namespace keldo
