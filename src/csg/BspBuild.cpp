#include "csg/BspTree.h"
#include "csg/CsgGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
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
// each side can be counted in the lists' extents kept in order. Other planes classify every
// polygon whose bounding box reaches them.

// Wider than this along an axis, a polygon cannot lie within the plane tolerance of a plane
// across that axis.
constexpr double kThin = 0.01;
// Coordinates beyond this are classified vertex by vertex: the rounding of the distances
// would no longer be far below the tolerances used here.
constexpr double kFar = 1e9;

enum Kind : uint8_t {
    kCounted, // visible, with finite vertices: counted by extent
    kEmpty,   // visible, without vertices: spans every plane
    kOdd,     // visible, with unusual vertices: classified one by one
    kIgnored, // not visible: not counted, only partitioned
};

// One polygon of the lists being built, with its extent along the three axes.
struct Item {
    BspNode* node;
    double lo[3];
    double hi[3];
    Kind kind;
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

// A plane across an axis: Distance(p) is k * p[axis] + d, exactly as rounded.
struct AxisPlane {
    int axis = -1; // -1: not across an axis
    double k = 0;
    double d = 0;

    explicit AxisPlane(const Plane& plane) {
        const double n[3] = {plane.normal.x, plane.normal.y, plane.normal.z};
        if (!std::isfinite(plane.d))
            return;
        for (int a = 0; a < 3; ++a)
            if ((n[a] == 1.0 || n[a] == -1.0) && n[(a + 1) % 3] == 0.0 && n[(a + 2) % 3] == 0.0) {
                axis = a;
                k = n[a];
                d = plane.d;
            }
    }
    double At(double x) const { return k * x + d; }
    // Whether the polygon with this extent along the axis has a vertex in front, or behind.
    bool Front(const Item& item) const { return At(k > 0 ? item.hi[axis] : item.lo[axis]) > PLANE_EPSILON; }
    bool Back(const Item& item) const { return At(k > 0 ? item.lo[axis] : item.hi[axis]) < -PLANE_EPSILON; }
};

// All polygons of a build, named by their place here; a split polygon gets a new place.
class ItemStore {
public:
    uint32_t Add(BspNode* node) {
        Item item{node, {}, {}, kIgnored};
        const CKeldoPoly& poly = node->poly;
        if (node->nValid) {
            item.kind = poly.vertexCount == 0 ? kEmpty : poly.vertexCount > 0 ? kCounted : kOdd;
            for (int a = 0; a < 3; ++a) {
                item.lo[a] = 1e300;
                item.hi[a] = -1e300;
            }
            for (int i = 0; i < poly.vertexCount && item.kind == kCounted; ++i) {
                const double v[3] = {poly.vertices[i].x, poly.vertices[i].y, poly.vertices[i].z};
                for (int a = 0; a < 3; ++a) {
                    if (!(std::fabs(v[a]) < kFar))
                        item.kind = kOdd;
                    item.lo[a] = std::min(item.lo[a], v[a]);
                    item.hi[a] = std::max(item.hi[a], v[a]);
                }
            }
        }
        items.push_back(item);
        side.push_back(0);
        return static_cast<uint32_t>(items.size() - 1);
    }

    std::vector<Item> items;
    std::vector<uint8_t> side; // where Partition sent each polygon: 0 gone, 1 front, 2 back
};

// The polygons of one list: its entries in order, and the counted polygons ordered by their
// extent along each axis.
struct ListIndex {
    BspNode* head = nullptr;
    std::vector<uint32_t> entries;
    std::vector<uint32_t> byLo[3], byHi[3];
    std::vector<uint32_t> flat[3]; // no extent along the axis, ordered by their coordinate
    std::vector<uint32_t> thin[3]; // some extent along the axis, but less than kThin
    std::vector<uint32_t> odd;
    size_t empty = 0;
    bool chained = false; // some entry has a coplanar chain

    size_t Counted() const { return byLo[0].size(); }

    // Files a polygon (not an entry's place in the order).
    void File(const ItemStore& store, uint32_t id) {
        const Item& item = store.items[id];
        if (item.kind == kEmpty) {
            ++empty;
        } else if (item.kind == kOdd) {
            odd.push_back(id);
        } else if (item.kind == kCounted) {
            for (int a = 0; a < 3; ++a) {
                byLo[a].push_back(id);
                byHi[a].push_back(id);
                if (item.lo[a] == item.hi[a])
                    flat[a].push_back(id);
                else if (item.hi[a] - item.lo[a] < kThin)
                    thin[a].push_back(id);
            }
        }
    }
    // Puts the counted polygons from first on into order and merges them with those before.
    void Order(const ItemStore& store, size_t from[3][3]) {
        for (int a = 0; a < 3; ++a) {
            auto byLow = [&store, a](uint32_t x, uint32_t y) {
                return store.items[x].lo[a] < store.items[y].lo[a];
            };
            auto byHigh = [&store, a](uint32_t x, uint32_t y) {
                return store.items[x].hi[a] < store.items[y].hi[a];
            };
            std::vector<uint32_t>* lists[3] = {&byLo[a], &byHi[a], &flat[a]};
            for (int l = 0; l < 3; ++l) {
                std::vector<uint32_t>& v = *lists[l];
                const auto middle = v.begin() + static_cast<std::ptrdiff_t>(from[a][l]);
                if (l == 1) {
                    std::sort(middle, v.end(), byHigh);
                    std::inplace_merge(v.begin(), middle, v.end(), byHigh);
                } else {
                    std::sort(middle, v.end(), byLow);
                    std::inplace_merge(v.begin(), middle, v.end(), byLow);
                }
            }
        }
    }
    void Sizes(size_t from[3][3]) const {
        for (int a = 0; a < 3; ++a) {
            from[a][0] = byLo[a].size();
            from[a][1] = byHi[a].size();
            from[a][2] = flat[a].size();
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
        size_t from[3][3] = {};
        index.Order(store, from);
        return index;
    }
};

// Number of the list's visible polygons (chains included) that span the plane, counting at
// least up to cap: a count of cap or more may stop there.
long long CountSpanning(const ItemStore& store, const ListIndex& list, const Plane& plane, long long cap) {
    long long count = static_cast<long long>(list.empty);
    for (uint32_t id : list.odd)
        count += Spans(plane, store.items[id].node->poly);
    const AxisPlane across(plane);
    const std::vector<Item>& items = store.items;
    if (across.axis >= 0) {
        const int a = across.axis;
        const double k = across.k;
        // With a vertex in front (the far end of the extent) and with one behind (the near end);
        // the ends move the same way along the ordered extents.
        auto far = [&](uint32_t id) { return across.At(k > 0 ? items[id].hi[a] : items[id].lo[a]); };
        auto near = [&](uint32_t id) { return across.At(k > 0 ? items[id].lo[a] : items[id].hi[a]); };
        const std::vector<uint32_t>& farEnds = k > 0 ? list.byHi[a] : list.byLo[a];
        const std::vector<uint32_t>& nearEnds = k > 0 ? list.byLo[a] : list.byHi[a];
        const size_t n = list.Counted();
        size_t front, back;
        if (k > 0) {
            front = n - static_cast<size_t>(
                            std::partition_point(farEnds.begin(), farEnds.end(),
                                                 [&](uint32_t id) { return !(far(id) > PLANE_EPSILON); }) -
                            farEnds.begin());
            back = static_cast<size_t>(
                std::partition_point(nearEnds.begin(), nearEnds.end(),
                                     [&](uint32_t id) { return near(id) < -PLANE_EPSILON; }) -
                nearEnds.begin());
        } else {
            front = static_cast<size_t>(
                std::partition_point(farEnds.begin(), farEnds.end(),
                                     [&](uint32_t id) { return far(id) > PLANE_EPSILON; }) -
                farEnds.begin());
            back = n - static_cast<size_t>(
                           std::partition_point(nearEnds.begin(), nearEnds.end(),
                                                [&](uint32_t id) { return !(near(id) < -PLANE_EPSILON); }) -
                           nearEnds.begin());
        }
        // Polygons with no vertex on either side lie within the tolerance of the plane: those
        // without extent along the axis are a run of the flat ones, the thin ones are tried.
        const std::vector<uint32_t>& flat = list.flat[a];
        auto at = [&](uint32_t id) { return across.At(items[id].lo[a]); };
        size_t within;
        if (k > 0) {
            within = static_cast<size_t>(
                std::partition_point(flat.begin(), flat.end(),
                                     [&](uint32_t id) { return at(id) <= PLANE_EPSILON; }) -
                std::partition_point(flat.begin(), flat.end(),
                                     [&](uint32_t id) { return at(id) < -PLANE_EPSILON; }));
        } else {
            within = static_cast<size_t>(
                std::partition_point(flat.begin(), flat.end(),
                                     [&](uint32_t id) { return at(id) >= -PLANE_EPSILON; }) -
                std::partition_point(flat.begin(), flat.end(),
                                     [&](uint32_t id) { return at(id) > PLANE_EPSILON; }));
        }
        for (uint32_t id : list.thin[a])
            within += !across.Front(items[id]) && !across.Back(items[id]);
        // Front or back or both: all but those within.
        return count + static_cast<long long>(front + back - (n - within));
    }
    const bool finite = std::isfinite(plane.normal.x) && std::isfinite(plane.normal.y) &&
                        std::isfinite(plane.normal.z) && std::isfinite(plane.d);
    for (uint32_t id : list.byLo[0]) {
        if (count >= cap)
            break;
        const Item& item = items[id];
        if (finite) {
            Box box;
            box.min = {item.lo[0], item.lo[1], item.lo[2]};
            box.max = {item.hi[0], item.hi[1], item.hi[2]};
            double lo, hi;
            BoxDistances(plane, box, lo, hi);
            if (hi < PLANE_EPSILON - kTouchSlack || lo > -PLANE_EPSILON + kTouchSlack)
                continue; // no vertex on one of the sides
        }
        count += Spans(plane, item.node->poly);
    }
    return count;
}

// The first entry with the fewest spanning polygons among the other entries' visible ones.
BspNode* Choose(const ItemStore& store, const ListIndex& list) {
    long long best = 5555555;
    BspNode* chosen = nullptr;
    for (size_t e = 0; e < list.entries.size() && best > 0; ++e) {
        BspNode* candidate = store.items[list.entries[e]].node;
        const Plane& plane = candidate->plane;
        // The candidate's own polygons are not counted.
        long long own = 0;
        for (BspNode* c = candidate; c; c = c->coplanar)
            own += c->nValid && Spans(plane, c->poly);
        // A score of 100 x spans wins when below the best so far.
        const long long cap = (best + 99) / 100;
        const long long spans = CountSpanning(store, list, plane, cap + own) - own;
        if (spans < cap) {
            best = spans * 100;
            chosen = candidate;
        }
    }
    return chosen ? chosen : list.head;
}

} // namespace

BspNode* CConstructiveBsp::ChooseSplitter(BspNode* list) {
    if (!list)
        return nullptr;
    ItemStore store;
    const ListIndex index = ListIndex::Of(store, list);
    return Choose(store, index);
}

void CConstructiveBsp::Partition(BspNode* splitter, BspNode* list, BspNode*& frontList, BspNode*& backList,
                                 Progress* progress) {
    if (progress)
        progress->Step();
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
                    BspNode* b = NewNode();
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

namespace {

// Builds a tree from polygon lists as ChooseSplitter, Partition and BuildTree do, keeping
// each list's index up to date through the partitions instead of making it anew.
class TreeBuilder {
public:
    TreeBuilder(CConstructiveBsp& tree, Progress* progress) : tree_(tree), progress_(progress) {}

    void Run(BspNode* node, BspNode* frontList, BspNode* backList);

private:
    // Where the polygon goes: as Partition's ClassifyPolygon, sparing the vertices where the
    // extent or the bounding box already decides.
    int Classify(const Item& item, const Plane& plane, const AxisPlane& across) const;
    // Partition of an unchained list, with the indexes of the two new lists.
    void Split(BspNode* splitter, ListIndex& list, ListIndex& front, ListIndex& back);
    ListIndex Index(BspNode* list) { return ListIndex::Of(store_, list); }

    CConstructiveBsp& tree_;
    Progress* progress_;
    ItemStore store_;
};

int TreeBuilder::Classify(const Item& item, const Plane& plane, const AxisPlane& across) const {
    if (item.kind == kCounted) {
        if (across.axis >= 0) {
            const bool front = across.Front(item), back = across.Back(item);
            if (front != back)
                return front ? POLY_FRONT : POLY_BACK;
            if (front)
                return POLY_SPANNING;
        } else if (std::isfinite(plane.normal.x) && std::isfinite(plane.normal.y) &&
                   std::isfinite(plane.normal.z) && std::isfinite(plane.d)) {
            Box box;
            box.min = {item.lo[0], item.lo[1], item.lo[2]};
            box.max = {item.hi[0], item.hi[1], item.hi[2]};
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
    const AxisPlane across(plane);
    std::vector<uint8_t>& side = store_.side;
    // The polygons that stay whole keep their places; split ones are filed anew below.
    std::vector<uint32_t> newFront, newBack;
    for (uint32_t id : list.entries) {
        BspNode* c = store_.items[id].node;
        c->coplanar = nullptr;
        c->next = nullptr;
        side[id] = 0;
        if (c == splitter)
            continue;
        const int cls = Classify(store_.items[id], plane, across);
        if (cls == POLY_FRONT || cls == POLY_COPLANAR_SAME) {
            append(front.head, frontTail, c);
            front.entries.push_back(id);
            side[id] = 1;
        } else if (cls == POLY_BACK || cls == POLY_COPLANAR_OPPOSITE) {
            append(back.head, backTail, c);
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
            append(front.head, frontTail, c);
            append(back.head, backTail, b);
            newFront.push_back(store_.Add(c));
            newBack.push_back(store_.Add(b));
            front.entries.push_back(newFront.back());
            back.entries.push_back(newBack.back());
        }
    }
    // Filtering keeps the order of the extents.
    auto filter = [&side](const std::vector<uint32_t>& from, std::vector<uint32_t>& toFront,
                          std::vector<uint32_t>& toBack) {
        for (uint32_t id : from) {
            if (side[id] == 1)
                toFront.push_back(id);
            else if (side[id] == 2)
                toBack.push_back(id);
        }
    };
    for (int a = 0; a < 3; ++a) {
        filter(list.byLo[a], front.byLo[a], back.byLo[a]);
        filter(list.byHi[a], front.byHi[a], back.byHi[a]);
        filter(list.flat[a], front.flat[a], back.flat[a]);
        filter(list.thin[a], front.thin[a], back.thin[a]);
    }
    filter(list.odd, front.odd, back.odd);
    for (uint32_t id : list.entries)
        if (store_.items[id].kind == kEmpty && side[id] != 0)
            ++(side[id] == 1 ? front.empty : back.empty);
    list = ListIndex();
    for (auto [pieces, to] : {std::pair{&newFront, &front}, std::pair{&newBack, &back}}) {
        if (pieces->empty())
            continue;
        size_t from[3][3];
        to->Sizes(from);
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
        if (!list.head)
            continue;
        BspNode* splitter = Choose(store_, list);
        (toFront ? f.node->front : f.node->back) = splitter;
        ListIndex subFront, subBack;
        if (list.chained) {
            // Chains are undone by the partition; the lists it gives are indexed afresh.
            BspNode* frontHead = nullptr;
            BspNode* backHead = nullptr;
            tree_.Partition(splitter, list.head, frontHead, backHead, progress_);
            subFront = Index(frontHead);
            subBack = Index(backHead);
        } else {
            Split(splitter, list, subFront, subBack);
        }
        stack.push_back({splitter, std::move(subFront), std::move(subBack), 0});
    }
}

} // namespace

void CConstructiveBsp::BuildTree(BspNode* node, BspNode* frontList, BspNode* backList, Progress* progress) {
    TreeBuilder(*this, progress).Run(node, frontList, backList);
}

} // namespace keldo
