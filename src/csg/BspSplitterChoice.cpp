// SPDX-License-Identifier: GPL-2.0-or-later
// Counting, for each candidate splitter of a list, the polygons that span its plane, and
// choosing the first candidate with the fewest, on one thread or on a pool's.
#include "csg/BspSplitterChoice.h"

#include <atomic>

namespace keldo::bsp_build {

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

namespace {

// Positions in an order of extents whose t(x) = s x + d lies in [low, high], or above or
// below a bound; t rises along the order for s > 0 and falls for s < 0.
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

} // namespace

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

} // namespace keldo::bsp_build
