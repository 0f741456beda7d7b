#pragma once

#include "geometry/Vector3.h"

#include <cstdint>
#include <vector>

namespace keldo {

class CConstructiveBsp;
struct BspNode;

// What the front-to-back walk reads of every node of a world, packed in one array in depth-first
// order: the plane, the children, and the bounding boxes of the node's own polygons (its coplanar
// chain) and of its whole subtree. The boxes let the walk pass over what cannot put a pixel on
// the screen without fetching the large nodes themselves. Rebuilt when the world's revision or
// root changes.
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
        Box own, subtree;
    };

    // Brings the cache up to date with world; cheap when nothing changed.
    void Update(const CConstructiveBsp& world);
    // Index of the root in nodes, -1 for an empty world.
    int root() const { return nodes.empty() ? -1 : 0; }

    std::vector<Node> nodes;

private:
    const CConstructiveBsp* world_ = nullptr;
    uint64_t revision_ = 0;
    const BspNode* root_ = nullptr;
};

} // namespace keldo
