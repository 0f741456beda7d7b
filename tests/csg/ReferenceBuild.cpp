// SPDX-License-Identifier: GPL-2.0-or-later
#include "ReferenceBuild.h"

#include "brushes/Brush.h"
#include "csg/CsgGeometry.h"
#include "textures/Texture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

namespace keldo::test {

namespace {

// A polygon counted against the candidates, with a bounding sphere and box, so that most
// polygons are seen to lie on one side of a candidate without looking at their vertices.
struct Counted {
    const BspNode* node;
    // Position in the list of the entry whose chain holds the polygon. Chain members share it with
    // their head, so a candidate can skip its whole chain by one comparison.
    size_t entry;
    Vector3 centre;
    // The sign doubles as a flag: the sphere test applies only from zero up, so a negative radius
    // sends the polygon to the exact test.
    double radius; // negative for a polygon without vertices
    Vector3 min, max;
};

// The counted polygons filed by their extent along one direction, so that for a candidate
// plane with (nearly) that normal only the polygons reaching the plane are classified.
class DirectionIndex {
public:
    // Projects the polygons onto the direction, then files them by a counting sort: the first pass
    // counts the items of each cell, the second writes them. Items hold indices into counted, so a
    // result must be read with the same vector.
    void Build(const std::vector<Counted>& counted, const Vector3& direction) {
        direction_ = direction;
        std::vector<double> lo(counted.size()), hi(counted.size());
        // Starting inside out means that an index with no vertices at all keeps lo_ above hi_, and
        // Reaching then returns nothing for a finite plane.
        lo_ = 1e300;
        hi_ = -1e300;
        for (size_t i = 0; i < counted.size(); ++i) {
            const CKeldoPoly& poly = counted[i].node->poly;
            lo[i] = 1e300;
            hi[i] = -1e300;
            for (int v = 0; v < poly.vertexCount; ++v) {
                const double t = Dot(direction, poly.vertices[v]);
                lo[i] = std::min(lo[i], t);
                hi[i] = std::max(hi[i], t);
            }
            if (poly.vertexCount > 0) {
                lo_ = std::min(lo_, lo[i]);
                hi_ = std::max(hi_, hi[i]);
            }
        }
        // Cells about as wide as the polygons on average: each polygon is filed a few times.
        double extent = 0;
        size_t filed = 0;
        for (size_t i = 0; i < counted.size(); ++i)
            if (counted[i].node->poly.vertexCount > 0) {
                extent += hi[i] - lo[i];
                ++filed;
            }
        extent = filed ? extent / static_cast<double>(filed) : 0;
        const double span = hi_ > lo_ ? hi_ - lo_ : 0;
        // At most one cell for four polygons, and none narrower than the average extent. With 400
        // polygons, a span of 1000 and an average extent of 50, the limit of 100 cells drops to
        // 20, each 50 wide.
        cells_ = std::clamp<size_t>(counted.size() / 4, 1, 8192);
        if (extent > 0 && span / extent < static_cast<double>(cells_))
            cells_ = std::max<size_t>(1, static_cast<size_t>(span / extent));
        // When all vertices project to one point the span is zero; a width of 1 keeps the division
        // in Cell valid.
        size_ = span > 0 ? span / static_cast<double>(cells_) : 1.0;
        std::vector<size_t> first(cells_ + 1, 0);
        for (int pass = 0; pass < 2; ++pass) {
            // Write positions for the second pass. They advance as items are placed, so they are a
            // copy: first must keep the start of each cell for Reaching.
            std::vector<size_t> fill(first.begin(), first.end() - 1);
            for (size_t i = 0; i < counted.size(); ++i) {
                if (counted[i].node->poly.vertexCount == 0)
                    continue;
                // The slack on both ends files a polygon in the neighbouring cells it nearly
                // reaches. That is why Reaching can read a single cell and still find polygons up
                // to kReach away from the plane.
                const size_t a = Cell(lo[i] - kSlack), b = Cell(hi[i] + kSlack);
                for (size_t k = a; k <= b; ++k) {
                    if (pass == 0)
                        ++first[k + 1];
                    else
                        items_[fill[k]++] = {lo[i], hi[i], static_cast<uint32_t>(i)};
                }
            }
            if (pass == 0) {
                // Turns the counts into start offsets. Counts of 2, 0 and 3 become 0, 2, 2, 5, so
                // the items of cell k run from first[k] up to first[k + 1].
                for (size_t k = 0; k < cells_; ++k)
                    first[k + 1] += first[k];
                items_.assign(first[cells_], Item{});
            }
        }
        first_ = std::move(first);
    }
    // A filed polygon with its extent along the direction.
    struct Item {
        double lo = 0, hi = 0;
        uint32_t index = 0;
    };
    // The polygons filed where the plane lies (none beyond the extremes), and the plane's place
    // along the direction: only those whose extent strictly contains it can span the plane.
    std::pair<const Item*, const Item*> Reaching(const Plane& plane, double& at) const {
        // A plane facing against direction_ has its distance negated. With direction (1, 0, 0),
        // the planes (1, 0, 0) at 64 and (-1, 0, 0) at -64 both lie at 64.
        at = Dot(plane.normal, direction_) > 0 ? -plane.d : plane.d;
        if (at < lo_ - kSlack || at > hi_ + kSlack)
            return {nullptr, nullptr};
        const size_t k = Cell(at);
        return {items_.data() + first_[k], items_.data() + first_[k + 1]};
    }
    // Allowance for the projections of planes whose normals differ in the last digits.
    static constexpr double kReach = 0.1;

private:
    // Far above the rounding of the projections and the plane tolerance.
    static constexpr double kSlack = 1.0;
    size_t Cell(double v) const {
        const double k = std::floor((v - lo_) / size_);
        // The limits are compared as doubles before the conversion, so a far out value ends in the
        // first or last cell instead of overflowing the integer.
        return k <= 0 ? 0 : k >= static_cast<double>(cells_ - 1) ? cells_ - 1 : static_cast<size_t>(k);
    }
    Vector3 direction_;
    double lo_ = 0, hi_ = 0, size_ = 1;
    size_t cells_ = 1;
    std::vector<size_t> first_;
    std::vector<Item> items_;
};

// ClassifyPolygon answers POLY_SPANNING: a vertex in front and one behind (or no vertices).
bool Spans(const Plane& plane, const CKeldoPoly& poly) {
    // The shortcuts of ReferenceChooseSplitter have to respect this answer: such polygons have no
    // extent to file, so it keeps them in a separate list.
    if (poly.vertexCount == 0)
        return true;
    bool front = false, back = false;
    for (int i = 0; i < poly.vertexCount; ++i) {
        // A vertex that is neither in front nor behind sets no flag, so a polygon that merely
        // touches the plane with an edge does not span it.
        const int side = ClassifyPoint(plane, poly.vertices[i]);
        front |= side == SIDE_FRONT;
        back |= side == SIDE_BACK;
        if (front && back)
            return true;
    }
    return false;
}

// Planes whose normals agree to 1e-7 (either way round) share a direction index.
using DirectionKey = std::tuple<long long, long long, long long>;

// Flips the normal so that its first component that is not nearly zero is positive, then rounds to
// seven decimals: (0, -1, 0) and (0, 1, 0) both give (0, 10000000, 0). Close normals that round
// apart merely get separate keys, which costs time but changes no score.
DirectionKey KeyOf(const Vector3& n) {
    Vector3 c = n;
    if (c.x < -1e-9 || (std::fabs(c.x) <= 1e-9 && (c.y < -1e-9 || (std::fabs(c.y) <= 1e-9 && c.z < 0))))
        c = -c;
    // Shares the key of a normal that rounds to zero. Neither gives a direction to project on, and
    // ReferenceChooseSplitter keeps both away from the index.
    if (!std::isfinite(c.x) || !std::isfinite(c.y) || !std::isfinite(c.z))
        return {0, 0, 0};
    return {std::llround(c.x * 1e7), std::llround(c.y * 1e7), std::llround(c.z * 1e7)};
}

} // namespace

BspNode* LiteralChooseSplitter(BspNode* list) {
    // A candidate must score below this to be chosen: 55555 spanning polygons make 5555500 and
    // still pass, 55556 make 5555600 and do not. If no candidate passes, the head of the list is
    // returned.
    long long best = 5555555;
    BspNode* chosen = nullptr;
    for (BspNode* candidate = list; candidate; candidate = candidate->next) {
        long long score = 0;
        for (BspNode* e = list; e; e = e->next) {
            // Skips the candidate's coplanar chain too, since chains are walked from their head.
            if (e == candidate)
                continue;
            for (BspNode* c = e; c; c = c->coplanar)
                if (c->nValid && ClassifyPolygon(candidate->plane, c->poly) == POLY_SPANNING)
                    score += 100;
        }
        // Strictly less, so the earliest of equal candidates wins. List order is therefore part of
        // the result.
        if (score < best) {
            best = score;
            chosen = candidate;
        }
    }
    return chosen ? chosen : list;
}

// Flattens the valid polygons into one array, groups the candidates by direction, then scores each
// through an index or by a full scan. Both paths count with the same spanning test, and the early
// stops only drop candidates that can no longer win, so the choice matches LiteralChooseSplitter.
BspNode* ReferenceChooseSplitter(BspNode* list) {
    if (!list)
        return nullptr;
    std::vector<BspNode*> entries;
    std::vector<Counted> counted;
    for (BspNode* e = list; e; e = e->next) {
        const size_t index = entries.size();
        // Invalid entries remain candidates; only their polygons are left out of the count below.
        entries.push_back(e);
        for (BspNode* c = e; c; c = c->coplanar) {
            if (!c->nValid)
                continue;
            Counted k{c, index, Centroid(c->poly), 0, {}, {}};
            Box box = PolygonBox(c->poly);
            k.min = box.min;
            k.max = box.max;
            for (int i = 0; i < c->poly.vertexCount; ++i)
                k.radius = std::max(k.radius, Length(c->poly.vertices[i] - k.centre));
            if (c->poly.vertexCount == 0)
                k.radius = -1;
            counted.push_back(k);
        }
    }

    // Directions shared by several candidates get an index; the rest are checked against all.
    // Each candidate's plane and direction are copied out once: the loop below runs over
    // every candidate of every list of the build.
    std::map<DirectionKey, int> directions;
    std::vector<int> direction(entries.size());
    std::vector<int> uses;
    std::vector<Plane> planes(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        planes[i] = entries[i]->plane;
        // The number offered is used only if the key is new; otherwise emplace returns the
        // existing entry and the candidate joins that direction.
        const auto [it, added] = directions.emplace(KeyOf(planes[i].normal), static_cast<int>(uses.size()));
        if (added)
            uses.push_back(0);
        direction[i] = it->second;
        ++uses[it->second];
    }
    const auto none = directions.find(DirectionKey{0, 0, 0});
    // With no such direction, -1 matches no candidate.
    const int unusable = none == directions.end() ? -1 : none->second;
    std::vector<std::unique_ptr<DirectionIndex>> indexes(uses.size());
    std::vector<uint32_t> empty;
    for (size_t i = 0; i < counted.size(); ++i) {
        if (counted[i].radius < 0)
            empty.push_back(static_cast<uint32_t>(i));
    }
    // The same starting limit as in LiteralChooseSplitter, so both fall back to the head of the
    // list in the same cases.
    long long best = 5555555;
    BspNode* chosen = nullptr;
    auto spanning = [&](uint32_t i, size_t ci, const Plane& plane) {
        const Counted& c = counted[i];
        if (c.entry == ci)
            return false;
        // If the centre is farther from the plane than the radius plus the tolerance, no vertex
        // can be on the other side. A radius of 10 at distance 10 still goes to the exact test, as
        // does a distance that is not a number.
        if (c.radius >= 0 && std::fabs(plane.Distance(c.centre)) > c.radius + PLANE_EPSILON + 1e-9)
            return false; // wholly on one side
        return Spans(plane, c.node->poly);
    };
    // A score of zero cannot be beaten by a strict comparison, so the first candidate that reaches
    // it ends the search.
    for (size_t ci = 0; ci < entries.size() && best > 0; ++ci) {
        const Plane& plane = planes[ci];
        const int dir = direction[ci];
        long long score = 0;
        // Building an index projects all counted polygons, so a direction with fewer than four
        // candidates uses the full scan. A plane whose distance is not finite has no place along
        // the direction and is scanned too.
        if (uses[dir] >= 4 && dir != unusable && std::isfinite(plane.d)) {
            if (!indexes[dir]) {
                indexes[dir] = std::make_unique<DirectionIndex>();
                // The normal of the first candidate to need the index becomes its direction. Later
                // ones may differ from it in the last digits or face the other way, which kReach
                // and Reaching allow for.
                indexes[dir]->Build(counted, plane.normal);
            }
            // No vertices: spanning, as the classification says.
            for (uint32_t i : empty)
                if (counted[i].entry != ci)
                    score += 100;
            double at = 0;
            const auto [begin, end] = indexes[dir]->Reaching(plane, at);
            // A polygon appears once in a cell, so none is counted twice. For a plane at 64 the
            // extent test keeps those that start below 64.1 and end above 63.9, and spanning
            // decides. Once score reaches best the candidate has lost, so an incomplete score does
            // no harm.
            for (auto it = begin; it != end && score < best; ++it)
                if (it->lo < at + DirectionIndex::kReach && it->hi > at - DirectionIndex::kReach &&
                    spanning(it->index, ci, plane))
                    score += 100;
        } else {
            for (size_t i = 0; i < counted.size() && score < best; ++i)
                if (spanning(static_cast<uint32_t>(i), ci, plane))
                    score += 100;
        }
        if (score < best) {
            best = score;
            chosen = entries[ci];
        }
    }
    return chosen ? chosen : list;
}

// Takes the list apart: chains are dissolved, so each polygon becomes an entry of its own in one
// of the two lists, in its old order. The splitter goes into neither, as it becomes the tree node;
// members of its chain are filed like the rest.
void ReferencePartition(BspNode* splitter, BspNode* list, BspNode*& frontList, BspNode*& backList,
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
            // Both links are read before they are cleared, because append reuses the same nodes
            // for the new lists.
            BspNode* nextInChain = c->coplanar;
            c->coplanar = nullptr;
            c->next = nullptr;
            if (c != splitter) {
                const int cls = ClassifyPolygon(plane, c->poly);
                // A polygon in the splitter's plane goes to the front if it faces the same way and
                // to the back if it faces the opposite way. It is not chained to the splitter.
                if (cls == POLY_FRONT || cls == POLY_COPLANAR_SAME) {
                    append(frontList, frontTail, c);
                } else if (cls == POLY_BACK || cls == POLY_COPLANAR_OPPOSITE) {
                    append(backList, backTail, c);
                } else {
                    // The existing node goes on to the front list and a new one carries the back
                    // part, so a split adds exactly one node.
                    BspNode* b = CConstructiveBsp::NewNode();
                    CKeldoPoly backPart;
                    SplitPolygon(plane, c->poly, backPart);
                    SetFragment(*b, backPart, c->plane);
                    b->nBid = c->nBid;
                    b->nPolNum = c->nPolNum;
                    b->brush = c->brush;
                    b->texSetup = c->texSetup;
                    // Set without looking at c->nValid. After ReferenceCompactList the polygons
                    // are valid anyway, so it matters only for lists passed in directly, where a
                    // build compared with this one has to do the same.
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

// Expects lists already divided by the plane of node. A side whose list is empty leaves that child
// pointer of the node untouched, and choose is never called with an empty list.
void ReferenceBuildTree(BspNode* node, BspNode* frontList, BspNode* backList, Progress* progress,
                        const Chooser& choose) {
    // The front side of every node is built completely before its back side, as a recursive
    // build would, but on an explicit stack: trees built this way can be very deep.
    struct Frame {
        BspNode* node;
        BspNode* front;
        BspNode* back;
        // 0 while the front is due, 1 while the back is due, 2 when both have been handled.
        int stage;
    };
    std::vector<Frame> stack{{node, frontList, backList, 0}};
    while (!stack.empty()) {
        Frame& f = stack.back();
        if (f.stage == 2) {
            stack.pop_back();
            continue;
        }
        const bool front = f.stage == 0;
        // Advanced before the push below, which may move the stack's storage and leave f dangling;
        // f must not be used after it.
        ++f.stage;
        BspNode* list = front ? f.front : f.back;
        if (!list)
            continue;
        BspNode* parent = f.node;
        BspNode* splitter = choose(list);
        (front ? parent->front : parent->back) = splitter;
        BspNode* subFront = nullptr;
        BspNode* subBack = nullptr;
        ReferencePartition(splitter, list, subFront, subBack, progress);
        // The new frame lies on top of its parent's, so the whole subtree is finished before the
        // parent moves on to its back list.
        stack.push_back({splitter, subFront, subBack, 0});
    }
}

// Frees the invalid nodes and keeps the others in order. Where the head of a chain is invalid, its
// next valid member takes over the entry.
BspNode* ReferenceCompactList(BspNode* list) {
    // Gives chain members the link of their head, so one that takes over the entry still leads on.
    // If A and B are invalid in the chain A, B, C before entry D, both are freed and C becomes the
    // entry followed by D.
    for (BspNode* e = list; e; e = e->next)
        for (BspNode* c = e->coplanar; c; c = c->coplanar)
            c->next = e->next;
    BspNode* head = nullptr;
    BspNode* tail = nullptr;
    BspNode* e = list;
    while (e) {
        if (e->nValid) {
            BspNode* kept = e;
            BspNode* c = e->coplanar;
            while (c) {
                BspNode* following = c->coplanar;
                if (c->nValid) {
                    kept->coplanar = c;
                    kept = c;
                } else {
                    CConstructiveBsp::FreeNode(c);
                }
                c = following;
            }
            // Ends the chain at the last valid member, whose old link may lead to a node just
            // freed.
            kept->coplanar = nullptr;
            BspNode* following = e->next;
            e->next = nullptr;
            if (tail)
                tail->next = e;
            else
                head = e;
            tail = e;
            e = following;
        } else {
            // Both links are read before the node is freed. A chain member that steps up goes
            // through the loop again, since it may be invalid itself.
            BspNode* stand = e->coplanar;
            BspNode* following = e->next;
            CConstructiveBsp::FreeNode(e);
            e = stand ? stand : following;
        }
    }
    return head;
}

// Makes the faces of the additive brushes, then those of the subtractive ones, testing each
// against the other brushes in list order, so that a later brush can undo what an earlier one did.
// The surviving polygons then become the tree.
void ReferenceOptimalRebuild(CConstructiveBsp& world, Progress* progress, bool water, const Chooser& choose) {
    std::vector<CKeldoBrush*> brushes;
    for (CKeldoBrush* b = world.brushList ? world.brushList->FirstVisibleWorldBrush() : nullptr; b;
         b = b->NextVisible())
        brushes.push_back(b);
    const size_t count = brushes.size();
    std::vector<Box> boxes(count);
    std::vector<char> takes(count);
    for (size_t i = 0; i < count; ++i) {
        CKeldoBrush& b = *brushes[i];
        b.UpdateWorld();
        b.bsp.ResetPool(b.polyCount);
        b.bsp.Clear();
        boxes[i].Add(b.boundsMin);
        boxes[i].Add(b.boundsMax);
        // A brush not taken neither makes polygons nor affects those of others. Water brushes take
        // part only when water is set.
        takes[i] = (water || !b.IsWater()) && (b.operation == BRUSH_ADD || b.operation == BRUSH_SUBTRACT);
    }

    BspNode* head = nullptr;
    BspNode* tail = nullptr;
    // Appends in the order of creation. That order settles ties between splitters, so faces of
    // additive brushes come before those of subtractive ones.
    auto newPiece = [&](size_t i, int j, bool reversed, int valid) {
        CKeldoBrush& b = *brushes[i];
        BspNode* n = CConstructiveBsp::NewNode();
        // Each face's own texture (once the brush's, for all its faces).
        const CTexture* texture =
            world.textures ? world.textures->FindTexture(b.worldPolys[j].texture.name.str()) : nullptr;
        PrepareWorldNode(*n, b, j, b.id, reversed, texture);
        n->nValid = valid;
        if (tail)
            tail->next = n;
        else
            head = n;
        tail = n;
        return n;
    };
    auto testChain = [&](BspNode* n, size_t m, auto&& test) {
        // The length is taken before the tests run, so the walk makes as many steps as the chain
        // had members at the start, even if a test lengthens it.
        int length = 0;
        for (BspNode* c = n; c; c = c->coplanar)
            ++length;
        BspNode* p = n;
        for (int k = 0; k < length; ++k, p = p->coplanar)
            if (PolygonBox(p->poly).Touches(boxes[m], kTouchSlack))
                test(p);
    };

    for (size_t i = 0; i < count; ++i) {
        if (progress)
            progress->Step();
        CKeldoBrush& b = *brushes[i];
        if (!takes[i] || b.operation != BRUSH_ADD)
            continue;
        for (int j = 0; j < b.polyCount; ++j) {
            if (!UsablePolygon(b.worldPolys[j]))
                continue;
            // Faces of an additive brush start valid and remain so unless another brush hides
            // them.
            BspNode* n = newPiece(i, j, false, 1);
            for (size_t m = 0; m < count; ++m) {
                if (m == i || !takes[m] || !boxes[i].Touches(boxes[m], PLANE_EPSILON))
                    continue;
                CKeldoBrush& other = *brushes[m];
                const bool additive = other.operation == BRUSH_ADD;
                testChain(n, m, [&](BspNode* p) {
                    // The position in the list decides the test: later brushes of either kind hide
                    // what touches them, earlier additive ones hide what lies inside, and earlier
                    // subtractive ones may reveal it again. Only the last runs on invalid
                    // polygons, as those are what it can bring back.
                    if (m > i) {
                        if (p->nValid) {
                            other.bsp.BuildClipTree(other, *p);
                            other.bsp.HideTouching(p);
                        }
                    } else if (additive) {
                        if (p->nValid) {
                            other.bsp.BuildClipTree(other, *p);
                            other.bsp.HideInside(p);
                        }
                    } else {
                        other.bsp.BuildClipTree(other, *p);
                        other.bsp.RevealInside(p);
                    }
                });
            }
        }
    }

    // Must stand between the two passes: the first builds a clip tree in the brush's bsp for each
    // polygon tested, while the second queries the brush's full tree without building anything.
    for (CKeldoBrush* b : brushes) {
        b->bsp.AbandonPoolTree();
        b->BuildBsp();
    }

    for (size_t i = 0; i < count; ++i) {
        if (progress)
            progress->Step();
        CKeldoBrush& b = *brushes[i];
        if (!takes[i] || b.operation != BRUSH_SUBTRACT)
            continue;
        for (int j = 0; j < b.polyCount; ++j) {
            if (!UsablePolygon(b.worldPolys[j]))
                continue;
            // Reversed, and invalid from the start: only an earlier additive brush can reveal it.
            // A face that no such brush reveals is dropped by the compaction.
            BspNode* n = newPiece(i, j, true, 0);
            for (size_t m = 0; m < count; ++m) {
                if (m == i || !takes[m] || !boxes[i].Touches(boxes[m], PLANE_EPSILON))
                    continue;
                CKeldoBrush& other = *brushes[m];
                const bool additive = other.operation == BRUSH_ADD;
                testChain(n, m, [&](BspNode* p) {
                    if (m > i) {
                        if (p->nValid)
                            other.bsp.HideTouching(p);
                    } else if (additive) {
                        if (!p->nValid)
                            other.bsp.RevealBehind(p);
                    } else if (p->nValid) {
                        other.bsp.HideBehind(p);
                    }
                });
            }
        }
    }

    // Runs before the first splitter is chosen, so invalid polygons can neither become tree nodes
    // nor be split.
    head = ReferenceCompactList(head);
    world.Clear();
    if (!head)
        return;
    // The root has no parent to hang from, so it is chosen and its list divided here;
    // ReferenceBuildTree then works below it. With no polygon left, the return above skips all
    // this.
    world.root = choose(head);
    BspNode* frontList = nullptr;
    BspNode* backList = nullptr;
    ReferencePartition(world.root, head, frontList, backList, progress);
    ReferenceBuildTree(world.root, frontList, backList, progress, choose);
}

} // namespace keldo::test
