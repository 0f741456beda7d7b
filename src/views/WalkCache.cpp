// SPDX-License-Identifier: GPL-2.0-or-later
#include "views/WalkCache.h"

#include "csg/BspTree.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace keldo {

namespace {

// Coordinates beyond this are left unbounded: floats hold them, but the culling arithmetic on
// them would not be trustworthy.
constexpr double kLargest = 1.0e15;

// The cast rounds to the nearest float, which can land above v; one step towards minus infinity
// then brings it back below. For 0.1 the nearest float is about 0.1000000015, so the result is the
// float before it, about 0.0999999940. A lower bound made this way never cuts off the vertex it
// came from.
float Down(double v) {
    float f = static_cast<float>(v);
    if (static_cast<double>(f) > v)
        f = std::nextafter(f, -std::numeric_limits<float>::infinity());
    return f;
}

// The mirror of Down for upper bounds: 0.7 becomes about 0.6999999881 as a float, which is too
// low, so the next float up, about 0.7000000477, is returned.
float Up(double v) {
    float f = static_cast<float>(v);
    if (static_cast<double>(f) < v)
        f = std::nextafter(f, std::numeric_limits<float>::infinity());
    return f;
}

// The inverted infinities are the neutral start for Merge: the first real box replaces them, and
// merging an empty box into another changes nothing. For the same reason bounded starts out true.
WalkCache::Box EmptyBox() {
    WalkCache::Box b;
    for (int i = 0; i < 3; ++i) {
        b.lo[i] = std::numeric_limits<float>::infinity();
        b.hi[i] = -std::numeric_limits<float>::infinity();
    }
    b.bounded = true;
    return b;
}

// One unbounded box makes the result unbounded, and through the subtree sums that reaches every
// ancestor. PolygonBox leaves the extents of an unbounded box empty, so lo and hi mean something
// only while bounded is true.
void Merge(WalkCache::Box& into, const WalkCache::Box& b) {
    into.bounded = into.bounded && b.bounded;
    for (int i = 0; i < 3; ++i) {
        into.lo[i] = std::min(into.lo[i], b.lo[i]);
        into.hi[i] = std::max(into.hi[i], b.hi[i]);
    }
}

// The box of every vertex the rasteriser may read of the polygon of n.
WalkCache::Box PolygonBox(const BspNode* n) {
    // A count outside the range is cut to it before the vertices are read; zero or less gives the
    // empty box.
    const int count = std::clamp(n->poly.vertexCount, 0, kMaxPolyVertices);
    double lo[3] = {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity(),
                    std::numeric_limits<double>::infinity()};
    double hi[3] = {-lo[0], -lo[1], -lo[2]};
    double largest = 0;
    for (int i = 0; i < count; ++i) {
        const Vector3& v = n->poly.vertices[i];
        lo[0] = std::min(lo[0], v.x), hi[0] = std::max(hi[0], v.x);
        lo[1] = std::min(lo[1], v.y), hi[1] = std::max(hi[1], v.y);
        lo[2] = std::min(lo[2], v.z), hi[2] = std::max(hi[2], v.z);
        // NaN fails the comparison and leaves the box unbounded.
        largest = std::max({largest, std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)});
        // std::max passes over a NaN in this position, so the sum is tested as well, and negated
        // so that NaN counts as too large. Three coordinates within kLargest can add up to three
        // times that, hence the limit.
        if (!(std::fabs(v.x) + std::fabs(v.y) + std::fabs(v.z) <= 3 * kLargest))
            largest = std::numeric_limits<double>::infinity();
    }
    WalkCache::Box box = EmptyBox();
    if (count == 0)
        return box;
    if (!(largest <= kLargest)) {
        box.bounded = false;
        return box;
    }
    for (int k = 0; k < 3; ++k) {
        box.lo[k] = Down(lo[k]);
        box.hi[k] = Up(hi[k]);
    }
    return box;
}

} // namespace

// The address tells apart two worlds that share a revision number, and the root catches a tree
// exchanged under the same revision.
bool WalkCache::Current(const CConstructiveBsp& world) const {
    return world_ == &world && revision_ == world.revision() && root_ == world.root;
}

// The question has a record of its own, so asking never makes Current true. Only the last state is
// remembered: asking for A, B and A again gives false all three times.
bool WalkCache::AskedBefore(const CConstructiveBsp& world) {
    if (askedWorld_ == &world && askedRevision_ == world.revision() && askedRoot_ == world.root)
        return true;
    askedWorld_ = &world;
    askedRevision_ = world.revision();
    askedRoot_ = world.root;
    return false;
}

// Three passes: the tree's shape, then planes and polygons, then the subtree boxes. The entries
// keep pointers into world's tree, so they hold only as long as its nodes do.
void WalkCache::Update(const CConstructiveBsp& world) {
    if (Current(world))
        return;
    world_ = &world;
    revision_ = world.revision();
    root_ = world.root;
    nodes.clear();
    polygons.clear();
    if (!world.root)
        return;
    // The counts are only hints for the capacity; the vectors still grow if they are too low.
    nodes.reserve(static_cast<size_t>(std::max(world.nodeCount, 0)));
    polygons.reserve(static_cast<size_t>(std::max(world.nodeCount + world.coplanarCount, 0)));
    // Depth first, front before back, so a node's front child usually follows it in memory.
    struct Pending {
        const BspNode* node;
        int parent;
        bool front;
    };
    // First the shape of the tree, which reads only the first bytes of each node.
    std::vector<Pending> stack{{world.root, -1, true}};
    while (!stack.empty()) {
        const Pending p = stack.back();
        stack.pop_back();
        const int index = static_cast<int>(nodes.size());
        Node n{};
        n.front = n.back = -1;
        n.node = const_cast<BspNode*>(p.node);
        nodes.push_back(n);
        // The parent was stored before its children were stacked, so its entry exists. It is
        // reached by index because push_back may have moved the array.
        if (p.parent >= 0)
            (p.front ? nodes[static_cast<size_t>(p.parent)].front
                     : nodes[static_cast<size_t>(p.parent)].back) = index;
        // The stack hands back the last entry first, so the back child goes in before the front
        // one. With the root at 0, its front child gets 1 and its back child follows the whole
        // front subtree.
        if (p.node->back)
            stack.push_back({p.node->back, index, false});
        if (p.node->front)
            stack.push_back({p.node->front, index, true});
    }
    // Then planes and polygons, fetching the nodes a few ahead: they lie scattered in memory.
    constexpr size_t kAhead = 6;
    auto fetch = [](const BspNode* b) {
        const char* bytes = reinterpret_cast<const char*>(b);
        const int count = std::clamp(b->poly.vertexCount, 0, kMaxPolyVertices);
        const char* vertices = reinterpret_cast<const char*>(&b->poly.vertices[0]);
        for (size_t off = 0; off < count * sizeof(Vector3); off += 64)
            __builtin_prefetch(vertices + off);
        __builtin_prefetch(reinterpret_cast<const char*>(&b->plane));
        __builtin_prefetch(bytes);
        if (b->coplanar)
            __builtin_prefetch(b->coplanar);
    };
    for (size_t i = 0; i < nodes.size(); ++i) {
        // fetch reads the node itself to find its vertices, so the node is requested earlier
        // still: at i = 0 node 12 is requested, and at i = 6 it is passed to fetch.
        if (i + 2 * kAhead < nodes.size())
            __builtin_prefetch(nodes[i + 2 * kAhead].node);
        if (i + kAhead < nodes.size())
            fetch(nodes[i + kAhead].node);
        Node& n = nodes[i];
        const BspNode* b = n.node;
        n.normal = b->plane.normal;
        n.d = b->plane.d;
        n.firstPolygon = static_cast<int>(polygons.size());
        n.subtree = EmptyBox();
        // The chain starts with the node itself, so polygonCount is at least 1.
        for (const BspNode* c = b; c; c = c->coplanar) {
            if (c->coplanar)
                fetch(c->coplanar);
            polygons.push_back({const_cast<BspNode*>(c), PolygonBox(c)});
            Merge(n.subtree, polygons.back().box);
        }
        n.polygonCount = static_cast<int>(polygons.size()) - n.firstPolygon;
    }
    // Children come after their parents: sum the subtree boxes from the end.
    for (size_t i = nodes.size(); i-- > 0;) {
        Node& n = nodes[i];
        if (n.front >= 0)
            Merge(n.subtree, nodes[static_cast<size_t>(n.front)].subtree);
        if (n.back >= 0)
            Merge(n.subtree, nodes[static_cast<size_t>(n.back)].subtree);
    }
}

} // namespace keldo
