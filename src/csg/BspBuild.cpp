#include "csg/BspTree.h"
#include "concurrency/ThreadPool.h"
#include "csg/CsgGeometry.h"
#include "geometry/DeferredColours.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <deque>

#include <functional>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

namespace keldo {

namespace {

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
bool Spans(const Plane& plane, const CKeldoPoly& poly) {
    if (poly.vertexCount == 0)
        return true;
    bool front = false, back = false;
    for (int i = 0; i < poly.vertexCount; ++i) {
        const int side = ClassifyPoint(plane, poly.vertices[i]);
        front |= side == SIDE_FRONT;
        back |= side == SIDE_BACK;
        if (front && back)
            return true;
    }
    return false;
}

bool FinitePlane(const Plane& plane) {
    return HasPlane(plane) && std::isfinite(plane.normal.x) && std::isfinite(plane.normal.y) &&
           std::isfinite(plane.normal.z);
}

// The axis a plane lies across exactly (normal +-1 there, 0 elsewhere, finite d), or -1.
int AxisOf(const Plane& plane, double& k) {
    const double n[3] = {plane.normal.x, plane.normal.y, plane.normal.z};
    if (!std::isfinite(plane.d))
        return -1;
    for (int a = 0; a < 3; ++a)
        if ((n[a] == 1.0 || n[a] == -1.0) && n[(a + 1) % 3] == 0.0 && n[(a + 2) % 3] == 0.0) {
            k = n[a];
            return a;
        }
    return -1;
}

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

// Positions in an order of extents whose t(x) = s x + d lies in [low, high], or above or
// below a bound; t rises along the order for s > 0 and falls for s < 0.
uint32_t Id(uint32_t id) {
    return id;
}
uint32_t Id(const Filed& f) {
    return f.id;
}

struct Along {
    const std::vector<Filed>& order;
    double s, d;
    template <typename P> size_t At(P pred) const {
        return static_cast<size_t>(std::partition_point(order.begin(), order.end(), pred) - order.begin());
    }
    double T(const Filed& f) const { return s * f.v + d; }
    std::pair<size_t, size_t> Within(double low, double high) const {
        if (s > 0)
            return {At([&](const Filed& f) { return T(f) < low; }),
                    At([&](const Filed& f) { return T(f) <= high; })};
        return {At([&](const Filed& f) { return T(f) > high; }),
                At([&](const Filed& f) { return T(f) >= low; })};
    }
    size_t Above(double bound) const {
        if (s > 0)
            return order.size() - At([&](const Filed& f) { return T(f) <= bound; });
        return At([&](const Filed& f) { return T(f) > bound; });
    }
    size_t Below(double bound) const {
        if (s > 0)
            return At([&](const Filed& f) { return T(f) < bound; });
        return order.size() - At([&](const Filed& f) { return T(f) >= bound; });
    }
};

// Whether the polygon counts as spanning the candidate's plane.
bool CountsAgainst(const ItemStore& store, uint32_t id, const Item& candidate) {
    const Item& item = store.items[id];
    if (item.kind == kIgnored)
        return false;
    if (item.kind == kCounted && candidate.direction >= 0 && candidate.direction < 3) {
        const double lo = candidate.sign * store.Lo(id, candidate.direction) + candidate.plane.d;
        const double hi = candidate.sign * store.Hi(id, candidate.direction) + candidate.plane.d;
        return std::max(lo, hi) > PLANE_EPSILON && std::min(lo, hi) < -PLANE_EPSILON;
    }
    return Spans(candidate.plane, item.node->poly);
}

// Number of the visible polygons in the list's orders (chains included, and those gone) that
// span the plane of the item, counting at least up to cap: a count of cap or more may stop
// there (and is not exact).
long long CountInOrders(const ItemStore& store, Marks& marks, const ListIndex& list, const Item& candidate,
                        long long cap, bool& exact) {
    exact = true;
    const Plane& plane = candidate.plane;
    long long count = static_cast<long long>(list.empty);
    for (uint32_t id : list.odd)
        count += Spans(plane, store.items[id].node->poly);
    const int k = candidate.direction;
    const double s = candidate.sign, d = plane.d;
    // The low and the high end of the extents along the direction; the far end (the greatest
    // t) and the near end (the least).
    auto lo = [&](uint32_t id) { return store.Lo(id, k); };
    auto hi = [&](uint32_t id) { return store.Hi(id, k); };
    auto t = [&](double x) { return s * x + d; };
    const size_t n = list.Counted();
    if (k >= 0 && k < 3) {
        // Across an axis: t is the distance itself.
        const ListIndex::Along& a = list.along[static_cast<size_t>(k)];
        const size_t front = Along{s > 0 ? a.byHi : a.byLo, s, d}.Above(PLANE_EPSILON);
        const size_t back = Along{s > 0 ? a.byLo : a.byHi, s, d}.Below(-PLANE_EPSILON);
        // Polygons with no vertex on either side lie within the tolerance of the plane: those
        // without extent are a run of the flat ones, the thin ones in the run of their low ends
        // are tried.
        const auto [flatFirst, flatLast] = Along{a.flat, s, d}.Within(-PLANE_EPSILON, PLANE_EPSILON);
        size_t within = flatLast - flatFirst;
        const auto [thinFirst, thinLast] = Along{a.thin, s, d}.Within(-PLANE_EPSILON, PLANE_EPSILON);
        for (size_t i = thinFirst; i < thinLast; ++i) {
            const uint32_t id = a.thin[i].id;
            const double far = t(s > 0 ? hi(id) : lo(id)), near = t(s > 0 ? lo(id) : hi(id));
            within += !(far > PLANE_EPSILON) && !(near < -PLANE_EPSILON);
        }
        // Front or back or both: all but those within.
        return count + static_cast<long long>(front + back) - static_cast<long long>(n - within);
    }
    if (k >= 3) {
        // A shared direction u: the distance of a vertex v differs from t(u . v) by at most
        // the margin.
        const Vector3 offset = plane.normal - store.Direction(k) * s;
        const double reach = store.Reach();
        const double margin = Length(offset) * reach * 1.0001 + 1e-13 * (reach + std::fabs(d)) + 1e-12;
        if (margin < kMaxMargin) {
            const ListIndex::Along& a = list.along[static_cast<size_t>(k)];
            const double frontBound = PLANE_EPSILON + margin, backBound = -PLANE_EPSILON - margin;
            const Along farEnds{s > 0 ? a.byHi : a.byLo, s, d}, nearEnds{s > 0 ? a.byLo : a.byHi, s, d};
            auto far = [&](uint32_t id) { return s > 0 ? hi(id) : lo(id); };
            auto near = [&](uint32_t id) { return s > 0 ? lo(id) : hi(id); };
            // Surely with a vertex in front, surely with one behind.
            const size_t front = farEnds.Above(frontBound);
            const size_t back = nearEnds.Below(backBound);
            long long spans = static_cast<long long>(front + back) - static_cast<long long>(n);
            // Surely neither: thin, with the low end in the run below.
            const auto [thinFirst, thinLast] = Along{a.thin, s, d}.Within(backBound, frontBound);
            for (size_t i = thinFirst; i < thinLast; ++i) {
                const uint32_t id = a.thin[i].id;
                spans += !(t(far(id)) > frontBound) && !(t(near(id)) < backBound);
            }
            // The polygons whose far or near end lies within the margin of the tolerance are
            // classified exactly instead of as above.
            ++marks.epoch;
            auto settle = [&](const std::vector<Filed>& order, size_t first, size_t last) {
                for (size_t i = first; i < last; ++i) {
                    const uint32_t id = order[i].id;
                    if (marks.stamp[id] == marks.epoch)
                        continue;
                    marks.stamp[id] = marks.epoch;
                    const bool surely = t(far(id)) > frontBound && t(near(id)) < backBound;
                    spans += static_cast<long long>(Spans(plane, store.items[id].node->poly)) - surely;
                }
            };
            const auto [f0, f1] = farEnds.Within(PLANE_EPSILON - margin, frontBound);
            settle(farEnds.order, f0, f1);
            const auto [b0, b1] = nearEnds.Within(backBound, -PLANE_EPSILON + margin);
            settle(nearEnds.order, b0, b1);
            return count + spans;
        }
    }
    const bool finite = FinitePlane(plane);
    for (const Filed& f : list.along[0].byLo) {
        const uint32_t id = f.id;
        if (count >= cap)
            break;
        if (finite) {
            Box box;
            box.min = {store.Lo(id, 0), store.Lo(id, 1), store.Lo(id, 2)};
            box.max = {store.Hi(id, 0), store.Hi(id, 1), store.Hi(id, 2)};
            double low, high;
            BoxDistances(plane, box, low, high);
            if (high < PLANE_EPSILON - kTouchSlack || low > -PLANE_EPSILON + kTouchSlack)
                continue; // no vertex on one of the sides
        }
        count += Spans(plane, store.items[id].node->poly);
    }
    exact = count < cap;
    return count;
}

// Number of the list's visible polygons (chains included) that span the plane of the item,
// exact or (when not) at least cap.
long long CountSpanning(const ItemStore& store, Marks& marks, const ListIndex& list, const Item& candidate,
                        long long cap, bool& exact) {
    long long gone = 0;
    for (uint32_t id : list.gone)
        gone += CountsAgainst(store, id, candidate);
    return CountInOrders(store, marks, list, candidate, cap + gone, exact) - gone;
}

// The spanning count of entry e as a candidate, exact when below cap (else at least cap), from
// what is known of it or counted now; what is counted is kept with the list.
long long CandidateSpans(const ItemStore& store, Marks& marks, ListIndex& list, size_t e, long long cap) {
    const uint32_t id = list.entries[e];
    const Item& item = store.items[id];
    ListIndex::Known& known = list.known[e];
    if (known.spans >= 0 && (known.exact || known.spans >= cap))
        return known.spans;
    // The candidate's own polygons are not counted.
    long long own = 0;
    if (!item.alone) {
        for (BspNode* c = item.node; c; c = c->coplanar)
            own += c->nValid && Spans(item.plane, c->poly);
    } else {
        own = CountsAgainst(store, id, item);
    }
    bool exact = false;
    const long long spans = CountSpanning(store, marks, list, item, cap + own, exact) - own;
    known = {static_cast<int32_t>(spans), exact};
    return spans;
}

// The first entry with the fewest spanning polygons among the other entries' visible ones.
// The scores found are kept with the list.
BspNode* Choose(ItemStore& store, ListIndex& list) {
    long long best = 5555555;
    const Item* chosen = nullptr;
    list.known.resize(list.entries.size());
    Marks marks{store.stamp, store.epoch};
    for (size_t e = 0; e < list.entries.size() && best > 0; ++e) {
        // A score of 100 x spans wins when below the best so far.
        const long long cap = (best + 99) / 100;
        const long long spans = CandidateSpans(store, marks, list, e, cap);
        if (spans < cap) {
            best = spans * 100;
            chosen = &store.items[list.entries[e]];
        }
    }
    return chosen ? chosen->node : store.items[list.entries.front()].node;
}

// Choose with the candidates counted on the pool's threads, in blocks taken in their order.
// The winner is the same: the first entry with the fewest spans, if any has fewer than the
// starting bound. The best so far is kept as (spans, entry): an entry before the best's may
// still win with as many spans, one after it only with fewer.
// The marks of each thread of a pool, kept from one choice to the next.
struct PoolMarks {
    std::vector<std::vector<uint32_t>> stamps;
    std::vector<uint32_t> epochs;
};

BspNode* ChooseOn(ThreadPool& pool, PoolMarks& scratch, ItemStore& store, ListIndex& list) {
    const size_t count = list.entries.size();
    list.known.resize(count);
    constexpr uint64_t kStart = 55556; // (5555555 + 99) / 100: the bound of Choose's first candidate
    std::atomic<uint64_t> best{kStart << 32};
    std::vector<std::vector<uint32_t>>& stamps = scratch.stamps;
    std::vector<uint32_t>& epochs = scratch.epochs;
    stamps.resize(static_cast<size_t>(pool.Threads()));
    epochs.resize(stamps.size(), 0);
    // Blocks small enough for every thread to take several.
    const size_t kBlock = std::clamp<size_t>(count / (stamps.size() * 8), 4, 64);
    pool.ForEach((count + kBlock - 1) / kBlock, [&](size_t block, int slot) {
        std::vector<uint32_t>& stamp = stamps[static_cast<size_t>(slot)];
        // New polygons start unmarked; marks of earlier epochs mark nothing now.
        if (stamp.size() < store.stamp.size())
            stamp.resize(store.stamp.size(), 0);
        Marks marks{stamp, epochs[static_cast<size_t>(slot)]};
        const size_t end = std::min(count, (block + 1) * kBlock);
        for (size_t e = block * kBlock; e < end; ++e) {
            uint64_t now = best.load(std::memory_order_relaxed);
            const long long bestSpans = static_cast<long long>(now >> 32);
            const size_t bestEntry = static_cast<size_t>(now & 0xffffffffu);
            const long long cap = e < bestEntry && now != (kStart << 32) ? bestSpans + 1 : bestSpans;
            if (cap <= 0)
                return;
            const long long spans = CandidateSpans(store, marks, list, e, cap);
            if (spans >= cap)
                continue;
            const uint64_t mine = (static_cast<uint64_t>(spans) << 32) | static_cast<uint64_t>(e);
            while (mine < now && !best.compare_exchange_weak(now, mine, std::memory_order_relaxed)) {
            }
        }
    });
    const uint64_t found = best.load();
    if (found == (kStart << 32))
        return store.items[list.entries.front()].node;
    return store.items[list.entries[static_cast<size_t>(found & 0xffffffffu)]].node;
}

void PartitionNodes(BspNode* splitter, BspNode* list, BspNode*& frontList, BspNode*& backList);

} // namespace

BspNode* CConstructiveBsp::ChooseSplitter(BspNode* list) {
    if (!list)
        return nullptr;
    ItemStore store;
    store.FindDirections({list});
    ListIndex index = ListIndex::Of(store, list);
    return Choose(store, index);
}

void CConstructiveBsp::Partition(BspNode* splitter, BspNode* list, BspNode*& frontList, BspNode*& backList,
                                 Progress* progress) {
    Touch();
    if (progress)
        progress->Step();
    PartitionNodes(splitter, list, frontList, backList);
}

namespace {

// Partition of a list that belongs to no tree yet.
void PartitionNodes(BspNode* splitter, BspNode* list, BspNode*& frontList, BspNode*& backList) {
    frontList = backList = nullptr;
    BspNode* frontTail = nullptr;
    BspNode* backTail = nullptr;
    auto append = [](BspNode*& head, BspNode*& tail, BspNode* n) {
        n->next = nullptr;
        if (tail)
            tail->next = n;
        else
            head = n;
        tail = n;
    };
    const Plane plane = splitter->plane;
    for (BspNode* e = list; e;) {
        BspNode* nextEntry = e->next;
        for (BspNode* c = e; c;) {
            BspNode* nextInChain = c->coplanar;
            c->coplanar = nullptr;
            c->next = nullptr;
            if (c != splitter) {
                const int cls = ClassifyPolygon(plane, c->poly);
                if (cls == POLY_FRONT || cls == POLY_COPLANAR_SAME) {
                    append(frontList, frontTail, c);
                } else if (cls == POLY_BACK || cls == POLY_COPLANAR_OPPOSITE) {
                    append(backList, backTail, c);
                } else {
                    BspNode* b = CConstructiveBsp::NewNode();
                    CKeldoPoly backPart;
                    SplitPolygon(plane, c->poly, backPart);
                    SetFragment(*b, backPart, c->plane);
                    b->nBid = c->nBid;
                    b->nPolNum = c->nPolNum;
                    b->brush = c->brush;
                    b->texSetup = c->texSetup;
                    b->nValid = 1;
                    b->flipped = 0;
                    append(frontList, frontTail, c);
                    append(backList, backTail, b);
                }
            }
            c = nextInChain;
        }
        e = nextEntry;
    }
}

// Builds a tree from polygon lists as ChooseSplitter, Partition and BuildTree do, keeping
// each list's index up to date through the partitions instead of making it anew.
class TreeBuilder {
public:
    explicit TreeBuilder(Progress* progress) : progress_(progress) {}

    // Builds the node's subtrees from its front and back lists. The directions of the extents
    // are found from the two lists, unless taken from another builder before.
    void Run(BspNode* node, BspNode* frontList, BspNode* backList);
    void UseDirections(const TreeBuilder& other) {
        store_.UseDirections(other.store_);
        haveDirections_ = true;
    }
    void FindDirections(BspNode* frontList, BspNode* backList) {
        store_.FindDirections({frontList, backList});
        haveDirections_ = true;
    }
    // Long lists have their splitter chosen on the pool's threads.
    void ChooseOn(ThreadPool& pool) { pool_ = &pool; }
    // Lists of at most `length` entries are not built but handed to defer (linked through
    // next), with the node and side they belong under, in the order Run would build them.
    using Defer = std::function<void(BspNode* parent, bool front, BspNode* list, size_t length)>;
    void DeferUpTo(size_t length, Defer defer) {
        deferLength_ = length;
        defer_ = std::move(defer);
    }

private:
    // Where the polygon goes: as Partition's ClassifyPolygon, sparing the vertices where the
    // extent or the bounding box already decides.
    int Classify(uint32_t id, const Plane& plane, int axis, double k) const;
    // Partition of an unchained list, with the indexes of the two new lists.
    void Split(BspNode* splitter, ListIndex& list, ListIndex& front, ListIndex& back);
    ListIndex Index(BspNode* list) { return ListIndex::Of(store_, list); }
    // The entries of an unchained list, linked through next in their order.
    BspNode* Link(const ListIndex& list) const;

    Progress* progress_;
    ItemStore store_;
    bool haveDirections_ = false;
    ThreadPool* pool_ = nullptr;
    PoolMarks marks_;
    size_t deferLength_ = 0;
    Defer defer_;
};

int TreeBuilder::Classify(uint32_t id, const Plane& plane, int axis, double k) const {
    const Item& item = store_.items[id];
    if (item.kind == kCounted) {
        if (axis >= 0) {
            const double lo = k * store_.Lo(id, axis) + plane.d, hi = k * store_.Hi(id, axis) + plane.d;
            const bool front = std::max(lo, hi) > PLANE_EPSILON, back = std::min(lo, hi) < -PLANE_EPSILON;
            if (front != back)
                return front ? POLY_FRONT : POLY_BACK;
            if (front)
                return POLY_SPANNING;
        } else if (FinitePlane(plane)) {
            Box box;
            box.min = {store_.Lo(id, 0), store_.Lo(id, 1), store_.Lo(id, 2)};
            box.max = {store_.Hi(id, 0), store_.Hi(id, 1), store_.Hi(id, 2)};
            double lo, hi;
            BoxDistances(plane, box, lo, hi);
            if (lo > PLANE_EPSILON + kTouchSlack)
                return POLY_FRONT;
            if (hi < -PLANE_EPSILON - kTouchSlack)
                return POLY_BACK;
        }
    }
    return ClassifyPolygon(plane, item.node->poly);
}

void TreeBuilder::Split(BspNode* splitter, ListIndex& list, ListIndex& front, ListIndex& back) {
    if (progress_)
        progress_->Step();
    // The lists are not linked through next while they are built: every polygon ends as a
    // node, whose next Partition leaves empty when it takes the node as splitter.
    splitter->next = nullptr;
    const Plane plane = splitter->plane;
    double k = 0;
    const int axis = AxisOf(plane, k);
    std::vector<uint8_t>& side = store_.side;
    // The polygons that stay whole keep their places; split ones are filed anew below.
    std::vector<uint32_t> newFront, newBack;
    uint32_t splitterId = 0;
    front.entries.reserve(list.entries.size());
    for (uint32_t id : list.entries) {
        BspNode* c = store_.items[id].node;
        side[id] = 0;
        if (c == splitter) {
            splitterId = id;
            continue;
        }
        const int cls = Classify(id, plane, axis, k);
        if (cls == POLY_FRONT || cls == POLY_COPLANAR_SAME) {
            front.entries.push_back(id);
            side[id] = 1;
        } else if (cls == POLY_BACK || cls == POLY_COPLANAR_OPPOSITE) {
            back.entries.push_back(id);
            side[id] = 2;
        } else {
            BspNode* b = CConstructiveBsp::NewNode();
            CKeldoPoly backPart;
            SplitPolygon(plane, c->poly, backPart);
            SetFragment(*b, backPart, c->plane);
            b->nBid = c->nBid;
            b->nPolNum = c->nPolNum;
            b->brush = c->brush;
            b->texSetup = c->texSetup;
            b->nValid = 1;
            b->flipped = 0;
            newFront.push_back(store_.Add(c));
            newBack.push_back(store_.Add(b));
            front.entries.push_back(newFront.back());
            back.entries.push_back(newBack.back());
        }
    }
    for (uint32_t id : list.entries)
        if (store_.items[id].kind == kEmpty && side[id] != 0)
            ++(side[id] == 1 ? front.empty : back.empty);
    if (newFront.empty() && (front.entries.empty() || back.entries.empty())) {
        // Everything on one side: that side's orders are the list's without the splitter.
        ListIndex& to = front.entries.empty() ? back : front;
        // The candidates' scores lose the splitter, and nothing else changes.
        to.known.reserve(to.entries.size());
        for (size_t e = 0; e < list.entries.size(); ++e) {
            if (list.entries[e] == splitterId)
                continue;
            ListIndex::Known known = e < list.known.size() ? list.known[e] : ListIndex::Known{};
            if (known.spans >= 0)
                known.spans -= CountsAgainst(store_, splitterId, store_.items[list.entries[e]]);
            to.known.push_back(known);
        }
        to.along = std::move(list.along);
        to.odd = std::move(list.odd);
        to.gone = std::move(list.gone);
        const Item& s = store_.items[splitterId];
        if (s.kind == kCounted)
            to.gone.push_back(splitterId);
        else if (s.kind == kOdd)
            to.odd.erase(std::find(to.odd.begin(), to.odd.end(), splitterId));
        if (to.gone.size() > kMaxGone) {
            // Gone polygons are on neither side.
            auto drop = [&side](std::vector<Filed>& order) {
                order.erase(std::remove_if(order.begin(), order.end(),
                                           [&side](const Filed& f) { return side[f.id] == 0; }),
                            order.end());
            };
            for (int d = 0; d < store_.Directions(); ++d) {
                ListIndex::Along& a = to.along[static_cast<size_t>(d)];
                drop(a.byLo);
                drop(a.byHi);
                drop(a.flat);
                drop(a.thin);
            }
            to.gone.clear();
        }
        list = ListIndex();
        return;
    }
    // Filtering keeps the order of the extents.
    auto filter = [&side](const auto& from, auto& toFront, auto& toBack) {
        for (const auto& f : from) {
            const uint8_t to = side[Id(f)];
            if (to == 1)
                toFront.push_back(f);
            else if (to == 2)
                toBack.push_back(f);
        }
    };
    for (int d = 0; d < store_.Directions(); ++d) {
        const ListIndex::Along& from = list.along[static_cast<size_t>(d)];
        ListIndex::Along& toFront = front.along[static_cast<size_t>(d)];
        ListIndex::Along& toBack = back.along[static_cast<size_t>(d)];
        toFront.byLo.reserve(front.entries.size());
        toFront.byHi.reserve(front.entries.size());
        toBack.byLo.reserve(back.entries.size());
        toBack.byHi.reserve(back.entries.size());
        filter(from.byLo, toFront.byLo, toBack.byLo);
        filter(from.byHi, toFront.byHi, toBack.byHi);
        filter(from.flat, toFront.flat, toBack.flat);
        filter(from.thin, toFront.thin, toBack.thin);
    }
    filter(list.odd, front.odd, back.odd);
    list = ListIndex();
    for (auto [pieces, to] : {std::pair{&newFront, &front}, std::pair{&newBack, &back}}) {
        if (pieces->empty())
            continue;
        const ListIndex::Sizes from = to->SizesNow();
        for (uint32_t id : *pieces)
            to->File(store_, id);
        to->Order(store_, from);
    }
}

void TreeBuilder::Run(BspNode* node, BspNode* frontList, BspNode* backList) {
    // The front side of every node is built completely before its back side, as a recursive
    // build would, but on an explicit stack: trees built this way can be very deep.
    struct Frame {
        BspNode* node;
        ListIndex front;
        ListIndex back;
        int stage;
    };
    if (!haveDirections_)
        FindDirections(frontList, backList);
    std::vector<Frame> stack;
    stack.push_back({node, Index(frontList), Index(backList), 0});
    while (!stack.empty()) {
        Frame& f = stack.back();
        if (f.stage == 2) {
            stack.pop_back();
            continue;
        }
        const bool toFront = f.stage == 0;
        ++f.stage;
        ListIndex list = std::move(toFront ? f.front : f.back);
        if (list.entries.empty())
            continue;
        if (defer_ && list.entries.size() <= deferLength_) {
            defer_(f.node, toFront, list.chained ? list.head : Link(list), list.entries.size());
            continue;
        }
        // Shorter lists are chosen for faster on this thread than the pool's threads are woken.
        constexpr size_t kParallelChoice = 512;
        BspNode* splitter = pool_ && list.entries.size() >= kParallelChoice ? keldo::ChooseOn(*pool_, marks_, store_, list)
                                                                           : Choose(store_, list);
        (toFront ? f.node->front : f.node->back) = splitter;
        ListIndex subFront, subBack;
        if (list.chained) {
            // Chains are undone by the partition; the lists it gives are indexed afresh.
            BspNode* frontHead = nullptr;
            BspNode* backHead = nullptr;
            if (progress_)
                progress_->Step();
            PartitionNodes(splitter, list.head, frontHead, backHead);
            subFront = Index(frontHead);
            subBack = Index(backHead);
        } else {
            Split(splitter, list, subFront, subBack);
        }
        stack.push_back({splitter, std::move(subFront), std::move(subBack), 0});
    }
}

BspNode* TreeBuilder::Link(const ListIndex& list) const {
    BspNode* head = nullptr;
    BspNode* tail = nullptr;
    for (uint32_t id : list.entries) {
        BspNode* n = store_.items[id].node;
        n->next = nullptr;
        (tail ? tail->next : head) = n;
        tail = n;
    }
    return head;
}

// Steps taken on any thread, passed on to the progress by the thread that runs the build.
class SharedSteps : public Progress {
public:
    explicit SharedSteps(Progress* to) : to_(to) {}
    void Step() override { taken_.fetch_add(1, std::memory_order_relaxed); }
    void PassOn() {
        for (const size_t taken = taken_.load(std::memory_order_relaxed); to_ && passed_ < taken; ++passed_)
            to_->Step();
    }

private:
    Progress* to_;
    std::atomic<size_t> taken_{0};
    size_t passed_ = 0;
};

int ListLength(const BspNode* list) {
    int n = 0;
    for (; list; list = list->next)
        ++n;
    return n;
}

} // namespace

// The subtrees of different nodes are independent. This thread builds the top of the tree,
// choosing the splitters of long lists on the pool's threads, and leaves every list short
// enough for one thread to the pool, each to be built into its whole subtree there. The
// result is the tree one thread builds: the splitter of a list depends on the list alone, and
// the colours of the split pieces are drawn afterwards in the order one thread draws them.
void CConstructiveBsp::BuildTreeOn(ThreadPool& pool, BspNode* node, BspNode* frontList, BspNode* backList,
                                   Progress* progress) {
    Touch();
    if (pool.Threads() <= 1) {
        TreeBuilder(progress).Run(node, frontList, backList);
        return;
    }
    struct Deferred {
        BspNode* parent;
        bool front;
        BspNode* list;
        size_t length;
    };
    DeferredColours colours;
    // What this thread drew before the first deferred list, between each two and after the
    // last; and what each deferred list's subtree drew.
    std::deque<std::vector<uint32_t>> between(1);
    std::vector<Deferred> deferred;
    const size_t total = static_cast<size_t>(ListLength(frontList) + ListLength(backList));
    TreeBuilder top(progress);
    top.FindDirections(frontList, backList);
    top.ChooseOn(pool);
    {
        DeferredColours::Recording recording(colours, between.back());
        top.DeferUpTo(std::max<size_t>(64, total / (static_cast<size_t>(pool.Threads()) * 4)),
                      [&](BspNode* parent, bool front, BspNode* list, size_t length) {
                          deferred.push_back({parent, front, list, length});
                          between.emplace_back();
                          recording.Switch(between.back());
                      });
        top.Run(node, frontList, backList);
    }

    // The longest lists first, so that the threads finish together.
    std::vector<size_t> order(deferred.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return deferred[a].length > deferred[b].length; });
    std::vector<std::vector<uint32_t>> drawn(deferred.size());
    SharedSteps steps(progress);
    pool.ForEach(
        order.size(),
        [&](size_t k, int) {
            const Deferred& d = deferred[order[k]];
            TreeBuilder builder(&steps);
            builder.UseDirections(top);
            const DeferredColours::Recording recording(colours, drawn[order[k]]);
            builder.Run(d.parent, d.front ? d.list : nullptr, d.front ? nullptr : d.list);
        });
    // Passed on once the subtrees are built: a step may repaint the views, which walk the tree.
    steps.PassOn();

    for (size_t i = 0; i < deferred.size(); ++i) {
        colours.Draw(between[i]);
        colours.Draw(drawn[i]);
    }
    colours.Draw(between.back());
    ForEachHead(node, [&colours](BspNode* n) {
        for (BspNode* c = n; c; c = c->coplanar)
            c->poly.colour = colours.Resolve(c->poly.colour);
    });
}

void CConstructiveBsp::BuildTree(BspNode* node, BspNode* frontList, BspNode* backList, Progress* progress) {
    Touch();
    TreeBuilder(progress).Run(node, frontList, backList);
}

} // namespace keldo
