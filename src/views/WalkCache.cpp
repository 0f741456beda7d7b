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

float Down(double v) {
    float f = static_cast<float>(v);
    if (static_cast<double>(f) > v)
        f = std::nextafter(f, -std::numeric_limits<float>::infinity());
    return f;
}

float Up(double v) {
    float f = static_cast<float>(v);
    if (static_cast<double>(f) < v)
        f = std::nextafter(f, std::numeric_limits<float>::infinity());
    return f;
}

WalkCache::Box EmptyBox() {
    WalkCache::Box b;
    for (int i = 0; i < 3; ++i) {
        b.lo[i] = std::numeric_limits<float>::infinity();
        b.hi[i] = -std::numeric_limits<float>::infinity();
    }
    b.bounded = true;
    return b;
}

void Merge(WalkCache::Box& into, const WalkCache::Box& b) {
    into.bounded = into.bounded && b.bounded;
    for (int i = 0; i < 3; ++i) {
        into.lo[i] = std::min(into.lo[i], b.lo[i]);
        into.hi[i] = std::max(into.hi[i], b.hi[i]);
    }
}

// The box of every vertex the rasteriser may read of the polygon of n.
WalkCache::Box PolygonBox(const BspNode* n) {
    WalkCache::Box box = EmptyBox();
    {
        const int count = std::clamp(n->poly.vertexCount, 0, kMaxPolyVertices);
        for (int i = 0; i < count; ++i) {
            const Vector3& v = n->poly.vertices[i];
            const double c[3] = {v.x, v.y, v.z};
            for (int k = 0; k < 3; ++k) {
                if (!(std::fabs(c[k]) <= kLargest)) {
                    box.bounded = false;
                    continue;
                }
                box.lo[k] = std::min(box.lo[k], Down(c[k]));
                box.hi[k] = std::max(box.hi[k], Up(c[k]));
            }
        }
    }
    return box;
}

} // namespace

void WalkCache::Update(const CConstructiveBsp& world) {
    if (world_ == &world && revision_ == world.revision() && root_ == world.root)
        return;
    world_ = &world;
    revision_ = world.revision();
    root_ = world.root;
    nodes.clear();
    polygons.clear();
    if (!world.root)
        return;
    // Depth first, front before back, so a node's front child usually follows it in memory.
    struct Pending {
        const BspNode* node;
        int parent;
        bool front;
    };
    std::vector<Pending> stack{{world.root, -1, true}};
    while (!stack.empty()) {
        const Pending p = stack.back();
        stack.pop_back();
        const int index = static_cast<int>(nodes.size());
        Node n;
        n.normal = p.node->plane.normal;
        n.d = p.node->plane.d;
        n.front = n.back = -1;
        n.node = const_cast<BspNode*>(p.node);
        n.firstPolygon = static_cast<int>(polygons.size());
        n.subtree = EmptyBox();
        for (const BspNode* c = p.node; c; c = c->coplanar) {
            polygons.push_back({const_cast<BspNode*>(c), PolygonBox(c)});
            Merge(n.subtree, polygons.back().box);
        }
        n.polygonCount = static_cast<int>(polygons.size()) - n.firstPolygon;
        nodes.push_back(n);
        if (p.parent >= 0)
            (p.front ? nodes[static_cast<size_t>(p.parent)].front : nodes[static_cast<size_t>(p.parent)].back) = index;
        if (p.node->back)
            stack.push_back({p.node->back, index, false});
        if (p.node->front)
            stack.push_back({p.node->front, index, true});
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
