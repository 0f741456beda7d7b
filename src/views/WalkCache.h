// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "geometry/Vector3.h"

#include <cstdint>
#include <vector>

namespace keldo {

class CConstructiveBsp;
struct BspNode;

// What the front-to-back walk reads of every node of a world, packed in one array in depth-first
// order: the plane, the children, the bounding box of the whole subtree, and each polygon of the
// node's list (the node and its coplanar chain) with its own box. The boxes let the walk pass over what
// cannot put a pixel on the screen without fetching the large nodes themselves. Rebuilt when the world's
// revision or root changes.
class WalkCache {
public:
    struct Box {
        float lo[3], hi[3]; // rounded outward from the vertices; lo > hi for no vertex at all
        bool bounded;       // false when a vertex is not finite or too large for the box
    };
    struct Node {
        Vector3 normal;
        double d;
        int front, back; // indices into nodes, -1 for none
        BspNode* node;
        int firstPolygon, polygonCount; // the node's polygon list in polygons, in chain order
        Box subtree;
    };
    struct Polygon {
        BspNode* node; // the node itself or a member of its coplanar chain
        Box box;
    };

    // Whether the cache holds world as it is now.
    bool Current(const CConstructiveBsp& world) const;
    // Brings the cache up to date with world; cheap when nothing changed.
    void Update(const CConstructiveBsp& world);
    // Packing the nodes costs about as much as a walk of the whole tree, so a world that has
    // just changed is first walked directly: true when world is asked for the second time in
    // the same state (pack it now), false the first time (remembered for the next call).
    bool AskedBefore(const CConstructiveBsp& world);
    // Index of the root in nodes, -1 for an empty world.
    int root() const { return nodes.empty() ? -1 : 0; }

    std::vector<Node> nodes;
    std::vector<Polygon> polygons;

private:
    const CConstructiveBsp* world_ = nullptr;
    uint64_t revision_ = 0;
    const BspNode* root_ = nullptr;
    const CConstructiveBsp* askedWorld_ = nullptr;
    uint64_t askedRevision_ = 0;
    const BspNode* askedRoot_ = nullptr;
};

} // namespace keldo
