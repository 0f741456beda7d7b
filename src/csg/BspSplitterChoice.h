// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The index of a tree build's polygons (their extents along the axes and the shared
// directions, kept in order per list) and the choice of a list's splitter from it.

#include "csg/BspTree.h"
#include "concurrency/ThreadPool.h"
#include "csg/CsgGeometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

namespace keldo::bsp_build {

// The splitter choice counts, for each candidate plane, the polygons of the list that span it.
// Most planes of a level lie across one axis: for such a plane (normal exactly +-1 along the
// axis) the signed distance of a vertex is the correctly rounded k x + d of its coordinate x,
// which rises (or falls) with x, so the nearest and farthest vertex of a polygon are its
// extreme ones along the axis. Whether a polygon has a vertex in front of the plane, or one
// behind it, then depends only on its extent along the axis, and the polygons with a vertex on
// each side can be counted in the lists' extents kept in order. Planes of other directions
// shared by many candidates are counted the same way along that direction, with a margin for
// the small differences of their normals: the few polygons whose extent ends within the margin
// of the plane tolerance are classified vertex by vertex. The remaining planes classify every
// polygon whose bounding box reaches them.

// Wider than this along a direction, a polygon cannot lie within the plane tolerance (and the
// margin) of a plane across that direction.
constexpr double kThin = 0.01;
// Largest margin for the differences of the normals sharing a direction.
constexpr double kMaxMargin = 0.003;
// Coordinates beyond this are classified vertex by vertex.
constexpr double kFar = 1e9;
// Directions with orders of extents: the three axes and the most shared others.
constexpr int kMaxDirections = 16;
// Polygons gone from a list before they are taken out of its orders.
constexpr size_t kMaxGone = 16;
// Normals this close (either way round) share a direction.
constexpr double kSameDirection = 1e-7;

enum Kind : uint8_t {
    kCounted, // visible, with finite vertices: counted by extent
    kEmpty,   // visible, without vertices: spans every plane
    kOdd,     // visible, with unusual vertices: classified one by one
    kIgnored, // not visible: not counted, only partitioned
};

// One polygon of the lists being built, and the direction its plane shares (if any).
struct Item {
    BspNode* node;
    Plane plane; // the node's
    Kind kind;
    bool alone;       // without a coplanar chain
    int8_t direction; // 0..2: across that axis exactly; above: a shared direction; -1: none
    int8_t sign;      // the normal is sign x the direction
};

// ClassifyPolygon answers POLY_SPANNING: a vertex in front and one behind (or no vertices).
bool Spans(const Plane& plane, const CKeldoPoly& poly);

bool FinitePlane(const Plane& plane);

// The axis a plane lies across exactly (normal +-1 there, 0 elsewhere, finite d), or -1.
int AxisOf(const Plane& plane, double& k);

// All polygons of a build, named by their place here (a split polygon gets a new place),
// with their extents along the axes and the shared directions.
class ItemStore {
public:
    // Finds the directions shared by many of the list's entries (besides the axes).
    void FindDirections(std::initializer_list<BspNode*> lists) {
        using Key = std::tuple<long long, long long, long long>;
        std::map<Key, std::pair<int, Vector3>> seen;
        for (BspNode* list : lists)
            for (BspNode* e = list; e; e = e->next) {
                double k;
                if (AxisOf(e->plane, k) >= 0 || !FinitePlane(e->plane))
                    continue;
                Vector3 c = e->plane.normal;
                if (c.x < -1e-9 ||
                    (std::fabs(c.x) <= 1e-9 && (c.y < -1e-9 || (std::fabs(c.y) <= 1e-9 && c.z < 0))))
                    c = -c;
                const Key key{std::llround(c.x * 1e6), std::llround(c.y * 1e6), std::llround(c.z * 1e6)};
                auto [it, added] = seen.emplace(key, std::pair{0, c});
                ++it->second.first;
            }
        std::vector<std::pair<int, Vector3>> shared;
        for (const auto& [key, use] : seen)
            if (use.first >= 8)
                shared.push_back(use);
        std::stable_sort(shared.begin(), shared.end(),
                         [](const auto& a, const auto& b) { return a.first > b.first; });
        directions_ = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
        for (size_t i = 0; i < shared.size() && directions_.size() < kMaxDirections; ++i)
            directions_.push_back(shared[i].second);
    }

    // Takes the directions another store found, for lists split off that store's lists.
    void UseDirections(const ItemStore& other) { directions_ = other.directions_; }

    int Directions() const { return static_cast<int>(directions_.size()); }
    const Vector3& Direction(int k) const { return directions_[static_cast<size_t>(k)]; }
    double Lo(uint32_t id, int k) const { return lo_[id * directions_.size() + static_cast<size_t>(k)]; }
    double Hi(uint32_t id, int k) const { return hi_[id * directions_.size() + static_cast<size_t>(k)]; }
    // Bound of the length of every counted vertex.
    double Reach() const { return reach_; }

    uint32_t Add(BspNode* node) {
        Item item{node, node->plane, kIgnored, node->coplanar == nullptr, -1, 1};
        const CKeldoPoly& poly = node->poly;
        const size_t base = lo_.size();
        lo_.resize(base + directions_.size(), 1e300);
        hi_.resize(base + directions_.size(), -1e300);
        if (node->nValid) {
            item.kind = poly.vertexCount == 0 ? kEmpty : poly.vertexCount > 0 ? kCounted : kOdd;
            for (int i = 0; i < poly.vertexCount && item.kind == kCounted; ++i) {
                const Vector3& v = poly.vertices[i];
                if (!(std::fabs(v.x) < kFar && std::fabs(v.y) < kFar && std::fabs(v.z) < kFar)) {
                    item.kind = kOdd;
                    break;
                }
                reach_ = std::max(reach_, Length(v));
                const double axes[3] = {v.x, v.y, v.z};
                for (size_t k = 0; k < directions_.size(); ++k) {
                    const double t = k < 3 ? axes[k] : Dot(directions_[k], v);
                    lo_[base + k] = std::min(lo_[base + k], t);
                    hi_[base + k] = std::max(hi_[base + k], t);
                }
            }
        }
        double k;
        const int axis = AxisOf(node->plane, k);
        if (axis >= 0) {
            item.direction = static_cast<int8_t>(axis);
            item.sign = k > 0 ? 1 : -1;
        } else if (FinitePlane(node->plane)) {
            for (size_t d = 3; d < directions_.size(); ++d) {
                if (Length(node->plane.normal - directions_[d]) < kSameDirection) {
                    item.direction = static_cast<int8_t>(d);
                    break;
                }
                if (Length(node->plane.normal + directions_[d]) < kSameDirection) {
                    item.direction = static_cast<int8_t>(d);
                    item.sign = -1;
                    break;
                }
            }
        }
        items.push_back(item);
        side.push_back(0);
        stamp.push_back(0);
        return static_cast<uint32_t>(items.size() - 1);
    }

    std::vector<Item> items;
    std::vector<uint8_t> side;   // where Partition sent each polygon: 0 gone, 1 front, 2 back
    std::vector<uint32_t> stamp; // marks polygons already classified for one candidate
    uint32_t epoch = 0;

private:
    std::vector<Vector3> directions_{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    std::vector<double> lo_, hi_;
    double reach_ = 0;
};

// Scratch of one thread's counting: marks of the polygons already classified for one candidate.
struct Marks {
    std::vector<uint32_t>& stamp;
    uint32_t& epoch;
};

// A polygon filed by one end of its extent along a direction.
struct Filed {
    double v;
    uint32_t id;
};

// The polygon of an order's place, or of a list's entry.
inline uint32_t Id(uint32_t id) {
    return id;
}
inline uint32_t Id(const Filed& f) {
    return f.id;
}

// The polygons of one list: its entries in order, and the counted polygons ordered by their
// extent along each direction.
struct ListIndex {
    BspNode* head = nullptr;
    std::vector<uint32_t> entries;
    // What is known of each entry's score as a candidate: its spanning count, exact or at
    // least this much; counts below 0 are unknown.
    struct Known {
        int32_t spans = -1;
        bool exact = false;
    };
    std::vector<Known> known;
    // Along each direction: ordered by the low end and by the high end of the extent; those
    // without extent (axes only) and those thinner than kThin, both ordered by the low end.
    struct Along {
        std::vector<Filed> byLo, byHi, flat, thin;
    };
    std::array<Along, kMaxDirections> along;
    std::vector<uint32_t> odd;
    // Counted polygons that have left the list but are still in the orders (taken out in one
    // go when there are more than kMaxGone); counting takes their part off again.
    std::vector<uint32_t> gone;
    size_t empty = 0;
    bool chained = false; // some entry has a coplanar chain

    size_t Counted() const { return along[0].byLo.size(); }

    // Files a polygon (not an entry's place in the order).
    void File(const ItemStore& store, uint32_t id) {
        const Item& item = store.items[id];
        if (item.kind == kEmpty) {
            ++empty;
        } else if (item.kind == kOdd) {
            odd.push_back(id);
        } else if (item.kind == kCounted) {
            for (int k = 0; k < store.Directions(); ++k) {
                Along& a = along[static_cast<size_t>(k)];
                const double lo = store.Lo(id, k), hi = store.Hi(id, k);
                a.byLo.push_back({lo, id});
                a.byHi.push_back({hi, id});
                if (k < 3 && lo == hi)
                    a.flat.push_back({lo, id});
                else if (hi - lo < kThin)
                    a.thin.push_back({lo, id});
            }
        }
    }
    using Sizes = std::array<std::array<size_t, 4>, kMaxDirections>;
    Sizes SizesNow() const {
        Sizes s{};
        for (size_t k = 0; k < kMaxDirections; ++k)
            s[k] = {along[k].byLo.size(), along[k].byHi.size(), along[k].flat.size(), along[k].thin.size()};
        return s;
    }
    // Puts the polygons filed since from into order and merges them with those before.
    void Order(const ItemStore& store, const Sizes& from) {
        auto less = [](const Filed& x, const Filed& y) { return x.v < y.v; };
        for (int k = 0; k < store.Directions(); ++k) {
            Along& a = along[static_cast<size_t>(k)];
            std::vector<Filed>* lists[4] = {&a.byLo, &a.byHi, &a.flat, &a.thin};
            for (size_t l = 0; l < 4; ++l) {
                std::vector<Filed>& v = *lists[l];
                const auto middle = v.begin() + static_cast<std::ptrdiff_t>(from[static_cast<size_t>(k)][l]);
                if (middle == v.end())
                    continue;
                std::sort(middle, v.end(), less);
                std::inplace_merge(v.begin(), middle, v.end(), less);
            }
        }
    }

    // Indexes a list as it is: entries, chains and all.
    static ListIndex Of(ItemStore& store, BspNode* list) {
        ListIndex index;
        index.head = list;
        for (BspNode* e = list; e; e = e->next) {
            index.entries.push_back(store.Add(e));
            index.File(store, index.entries.back());
            for (BspNode* c = e->coplanar; c; c = c->coplanar) {
                index.chained = true;
                index.File(store, store.Add(c));
            }
        }
        index.Order(store, Sizes{});
        return index;
    }
};

// Whether the polygon counts as spanning the candidate's plane.
bool CountsAgainst(const ItemStore& store, uint32_t id, const Item& candidate);

// The marks of each thread of a pool, kept from one choice to the next.
struct PoolMarks {
    std::vector<std::vector<uint32_t>> stamps;
    std::vector<uint32_t> epochs;
};

// The first entry with the fewest spanning polygons among the other entries' visible ones.
// The scores found are kept with the list.
BspNode* Choose(ItemStore& store, ListIndex& list);

// Choose with the candidates counted on the pool's threads: the same winner.
BspNode* ChooseOn(ThreadPool& pool, PoolMarks& scratch, ItemStore& store, ListIndex& list);

} // namespace keldo::bsp_build
