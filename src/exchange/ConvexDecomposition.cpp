// SPDX-License-Identifier: GPL-2.0-or-later
#include "exchange/ConvexDecomposition.h"

#include "brushes/Brush.h"
#include "csg/BspTree.h"
#include "exchange/BspWalk.h"
#include "exchange/FaceLine.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <optional>
#include <tuple>
#include <unordered_set>
#include <vector>

namespace keldo {

namespace {

constexpr int kNoSplitterScore = 5555555;

// Builds the convex tree of one brush. Every node it makes lives in its arena and goes with
// the decomposer, so no walk has to free nodes one by one.
class ConvexDecomposer {
public:
    ConvexDecomposer(const CKeldoBrush& brush, bool valve220, std::string& out, SolidCounts* counts)
        : brush_(brush), valve220_(valve220), out_(out), counts_(counts) {
        bounds_.Add(brush.boundsMin);
        bounds_.Add(brush.boundsMax);
        fill_.name = brush.NameHandle();
    }

    void Run(CConstructiveBsp& world) {
        BspNode* list = CollectSurface(world.root);
        world.Clear();
        if (!list)
            return; // nothing left of the brush
        SizeCaps(list);
        BspNode* root = ChooseSplitter(list);
        if (!root) {
            list->isLeaf = 1;
            root = list;
        } else {
            BspNode *frontList = nullptr, *backList = nullptr;
            Partition(root, list, frontList, backList);
            BuildConvexTree(root, frontList, backList);
        }
        AddCaps(root);
        WriteTree(root);
    }

private:
    // A list with a tail, appended in order through next.
    struct List {
        BspNode* head = nullptr;
        BspNode* tail = nullptr;
        void Append(BspNode* n) {
            n->next = nullptr;
            (head ? tail->next : head) = n;
            tail = n;
        }
    };

    BspNode* NewNode() { return &arena_.emplace_back(); }

    BspNode* CopyOf(const BspNode& n) {
        BspNode* c = NewNode();
        *c = n;
        c->front = c->back = c->coplanar = c->next = nullptr;
        return c;
    }

    // A new node for part of a polygon, naming the same source polygon.
    BspNode* Fragment(const CKeldoPoly& poly, const BspNode& from, int flipped) {
        BspNode* n = NewNode();
        n->SetPolygon(poly);
        n->nBid = from.nBid;
        n->nPolNum = from.nPolNum;
        n->brush = from.brush;
        n->nValid = 1;
        n->flipped = flipped;
        return n;
    }

    // The visible polygons of the world, post-order (back, front, node): one entry per node
    // polygon list, its further visible polygons chained behind it through coplanar.
    BspNode* CollectSurface(const BspNode* root) {
        List list;
        ForEachNodePostOrder(root, [&](const BspNode& node) {
            BspNode* last = nullptr;
            for (const BspNode* p = &node; p; p = p->coplanar) {
                if (!p->nValid)
                    continue;
                BspNode* c = CopyOf(*p);
                if (last)
                    last->coplanar = c;
                else
                    list.Append(c);
                last = c;
            }
        });
        return list.head;
    }

    // A sphere around a polygon: a plane it lies wholly behind has the polygon behind it.
    struct Reach {
        Vector3 centre;
        double radius = 0.0;
    };

    static Reach ReachOf(const CKeldoPoly& poly) {
        Reach r;
        for (int i = 0; i < poly.vertexCount; ++i)
            r.centre += poly.vertices[i];
        r.centre = r.centre * (1.0 / std::max(poly.vertexCount, 1));
        for (int i = 0; i < poly.vertexCount; ++i)
            r.radius = std::max(r.radius, Length(poly.vertices[i] - r.centre));
        r.radius += 1e-9 * (r.radius + 1.0) + PLANE_EPSILON; // rounding, and the plane's tolerance
        return r;
    }

    // A valid polygon of a list, with the entry it belongs to.
    struct Polygon {
        const BspNode* entry;
        const BspNode* node;
        Reach reach;
    };

    // The entry whose plane cuts fewest other polygons among those with something in front of
    // it; none when every polygon lies behind or in the plane of every other: a convex piece.
    // Polygons far behind a candidate's plane are settled by their spheres, and a candidate
    // stops being counted once it cannot beat the best, so a list of many faces is chosen
    // from quickly.
    BspNode* ChooseSplitter(BspNode* list) {
        polygons_.clear();
        for (BspNode* entry = list; entry; entry = entry->next)
            for (BspNode* p = entry; p; p = p->coplanar)
                if (p->nValid)
                    polygons_.push_back({entry, p, ReachOf(p->poly)});
        BspNode* best = nullptr;
        long long bestScore = kNoSplitterScore;
        for (BspNode* candidate = list; candidate; candidate = candidate->next) {
            long long front = 0, spanning = 0;
            const Plane& plane = candidate->plane;
            for (const Polygon& p : polygons_) {
                if (p.entry == candidate || plane.Distance(p.reach.centre) < -p.reach.radius)
                    continue;
                switch (ClassifyPolygon(plane, p.node->poly)) {
                case POLY_FRONT:
                case POLY_COPLANAR_SAME:
                    ++front;
                    break;
                case POLY_SPANNING:
                    ++spanning;
                    break;
                default:
                    break;
                }
                if (spanning * 100 >= bestScore)
                    break; // no better than the best
            }
            if (front == 0 && spanning == 0)
                continue;
            const long long score = spanning * 100;
            if (score < bestScore) {
                bestScore = score;
                best = candidate;
            }
        }
        return best;
    }

    void Partition(BspNode* splitter, BspNode* list, BspNode*& frontHead, BspNode*& backHead) {
        List front, back;
        for (BspNode* entry = list; entry;) {
            BspNode* nextEntry = entry->next;
            for (BspNode* p = entry; p;) {
                BspNode* following = p->coplanar;
                p->coplanar = nullptr;
                p->next = nullptr;
                if (p != splitter) {
                    switch (ClassifyPolygon(splitter->plane, p->poly)) {
                    case POLY_FRONT:
                        front.Append(p);
                        break;
                    case POLY_BACK:
                    case POLY_COPLANAR_OPPOSITE:
                        back.Append(p);
                        break;
                    case POLY_COPLANAR_SAME:
                        break; // the caps cover the splitter's plane
                    default: {
                        CKeldoPoly backPart;
                        SplitPolygon(splitter->plane, p->poly, backPart);
                        front.Append(p);
                        back.Append(Fragment(backPart, *p, 0));
                        break;
                    }
                    }
                }
                p = following;
            }
            entry = nextEntry;
        }
        splitter->next = nullptr;
        frontHead = front.head;
        backHead = back.head;
    }

    // Front lists first, then back lists, as a depth-first recursion would.
    void BuildConvexTree(BspNode* node, BspNode* frontList, BspNode* backList) {
        struct Task {
            BspNode* parent;
            bool front;
            BspNode* list;
        };
        std::vector<Task> stack;
        stack.push_back({node, false, backList});
        stack.push_back({node, true, frontList});
        while (!stack.empty()) {
            const Task t = stack.back();
            stack.pop_back();
            if (!t.list)
                continue;
            BspNode* child = ChooseSplitter(t.list);
            if (!child) {
                t.list->isLeaf = 1;
                (t.front ? t.parent->front : t.parent->back) = t.list;
                continue;
            }
            (t.front ? t.parent->front : t.parent->back) = child;
            BspNode *f = nullptr, *b = nullptr;
            Partition(child, t.list, f, b);
            stack.push_back({child, false, b});
            stack.push_back({child, true, f});
        }
    }

    // The surface bounds the solid, so squares covering the surface's box cover every cut
    // through a piece.
    void SizeCaps(BspNode* list) {
        Vector3 lo{INFINITY, INFINITY, INFINITY}, hi{-INFINITY, -INFINITY, -INFINITY};
        for (BspNode* entry = list; entry; entry = entry->next)
            for (BspNode* p = entry; p; p = p->coplanar)
                for (int i = 0; i < p->poly.vertexCount; ++i) {
                    const Vector3& v = p->poly.vertices[i];
                    lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
                    hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
                }
        capCentre_ = (lo + hi) * 0.5;
        capHalfSize_ = SquareHalfSizeFor(lo, hi);
    }

    // Closes the pieces: a square on every splitter's plane, facing its way, goes down the
    // back (solid) side, and one facing the other way down the front side.
    void AddCaps(BspNode* root) {
        std::vector<BspNode*> stack{root};
        while (!stack.empty()) {
            BspNode* node = stack.back();
            stack.pop_back();
            if (!node || node->isLeaf)
                continue;
            BspNode* cap = Fragment(BaseSquare(node->plane, capCentre_, capHalfSize_), *node, 0);
            if (node->back)
                InsertCap(node->back, cap);
            cap = Fragment(BaseSquareFlipped(node->plane, capCentre_, capHalfSize_), *node, 1);
            if (node->front)
                InsertCap(node->front, cap);
            stack.push_back(node->front);
            stack.push_back(node->back);
        }
    }

    void InsertCap(BspNode* subtree, BspNode* cap) {
        struct Item {
            BspNode* node;
            BspNode* cap;
        };
        std::vector<Item> stack{{subtree, cap}};
        while (!stack.empty()) {
            Item item = stack.back();
            stack.pop_back();
            BspNode* node = item.node;
            BspNode* c = item.cap;
            if (node->isLeaf) {
                CapLeaf(node, c);
                continue;
            }
            switch (ClassifyPolygon(node->plane, c->poly)) {
            case POLY_FRONT:
            case POLY_COPLANAR_SAME:
                if (node->front)
                    stack.push_back({node->front, c});
                break;
            case POLY_BACK:
            case POLY_COPLANAR_OPPOSITE:
                if (node->back)
                    stack.push_back({node->back, c});
                else
                    node->back = NewLeaf(c);
                break;
            default: {
                CKeldoPoly backPart;
                SplitPolygon(node->plane, c->poly, backPart);
                BspNode* b = Fragment(backPart, *c, c->flipped);
                c->plane = ComputePlane(c->poly);
                if (node->back)
                    stack.push_back({node->back, b});
                else
                    node->back = NewLeaf(b);
                if (node->front)
                    stack.push_back({node->front, c});
                break;
            }
            }
        }
    }

    BspNode* NewLeaf(BspNode* cap) {
        BspNode* leaf = Fragment(cap->poly, *cap, cap->flipped);
        leaf->isLeaf = 1;
        return leaf;
    }

    // The cap keeps what lies behind every plane of the leaf, joins the leaf, and the leaf
    // drops or trims what the new plane leaves outside.
    void CapLeaf(BspNode* leaf, BspNode* cap) {
        CKeldoPoly poly = cap->poly;
        BspNode* last = nullptr;
        for (BspNode* p = leaf; p; p = p->next) {
            last = p;
            switch (ClassifyPolygon(p->plane, poly)) {
            case POLY_BACK:
                break;
            case POLY_SPANNING: {
                CKeldoPoly backPart;
                SplitPolygon(p->plane, poly, backPart);
                poly = backPart;
                break;
            }
            default:
                return; // in front of, or in, a plane of the leaf
            }
        }
        BspNode* added = Fragment(poly, *cap, cap->flipped);
        added->isLeaf = 1;
        last->next = added;
        // The first cap settles every pair of the leaf's polygons; after it every polygon lies
        // behind every other's plane, and only the new cap's plane can trim the rest.
        const bool first = cappedLeaves_.insert(leaf).second;
        for (BspNode* a = first ? leaf : added; a; a = first ? a->next : nullptr)
            for (BspNode* b = leaf; b; b = b->next) {
                if (a == b)
                    continue;
                const int side = ClassifyPolygon(a->plane, b->poly);
                if (side == POLY_FRONT) {
                    b->nValid = 0;
                } else if (side == POLY_SPANNING) {
                    CKeldoPoly backPart;
                    SplitPolygon(a->plane, b->poly, backPart);
                    b->poly = backPart; // b's plane stays as it was
                }
            }
    }

    void WriteTree(BspNode* root) {
        std::vector<BspNode*> stack{root};
        while (!stack.empty()) {
            BspNode* node = stack.back();
            stack.pop_back();
            if (!node)
                continue;
            if (node->isLeaf) {
                WriteLeaf(node);
                continue;
            }
            stack.push_back(node->front);
            stack.push_back(node->back);
        }
    }

    void WriteLeaf(BspNode* leaf) {
        struct Source {
            bool carving; // of a brush carving this one
            int brush;    // its id
            int polygon;  // its polygon's number
            bool flipped; // the face written from its back
            const BspNode* node;
        };
        std::vector<Source> sources;
        for (BspNode* p = leaf; p; p = p->next) {
            if (p->brush && p->brush->operation == BRUSH_SUBTRACT)
                p->flipped = !p->flipped;
            if (!p->nValid || !p->brush || p->nPolNum < 0 ||
                static_cast<size_t>(p->nPolNum) >= p->brush->worldPolys.size())
                continue;
            sources.push_back({p->brush != &brush_, p->brush->id, p->nPolNum, p->flipped != 0, p});
        }
        if (sources.size() < 4)
            return; // three faces or fewer bound no solid
        // The brush's own faces first and in its order (an imported brush comes back face for
        // face), then those of the brushes carving it, then the caps between pieces.
        std::stable_sort(sources.begin(), sources.end(), [](const Source& a, const Source& b) {
            return std::tie(a.carving, a.brush, a.polygon, a.flipped) <
                   std::tie(b.carving, b.brush, b.polygon, b.flipped);
        });
        std::vector<FaceLine> lines;
        lines.reserve(sources.size());
        for (const Source& s : sources)
            lines.push_back(LineOf(*s.node->brush, s.polygon, s.flipped));
        for (const std::vector<FaceLine>& solid :
             CompilableSolids(std::move(lines), bounds_, fill_, counts_)) {
            out_ += "{\n";
            for (const FaceLine& line : solid)
                AppendFaceLine(line, valve220_, out_);
            out_ += "}\n";
        }
    }

    // A polygon of the brush may bound several pieces; its line is made once.
    FaceLine LineOf(const CKeldoBrush& brush, int polygon, bool flipped) {
        if (&brush != &brush_)
            return BrushFaceLine(brush, polygon, flipped);
        const size_t at = 2 * static_cast<size_t>(polygon) + (flipped ? 1 : 0);
        if (at >= ownLines_.size())
            ownLines_.resize(std::max(at + 1, 2 * static_cast<size_t>(brush_.polyCount)));
        if (!ownLines_[at])
            ownLines_[at] = BrushFaceLine(brush, polygon, flipped);
        return *ownLines_[at];
    }

    const CKeldoBrush& brush_;
    std::vector<std::optional<FaceLine>> ownLines_;
    const bool valve220_;
    std::string& out_;
    Vector3 capCentre_;
    double capHalfSize_ = 0.0;
    SolidCounts* counts_;
    Box bounds_;
    FaceTexture fill_;
    std::deque<BspNode> arena_;
    std::vector<Polygon> polygons_; // ChooseSplitter's, kept for their storage
    std::unordered_set<const BspNode*> cappedLeaves_;
};

} // namespace

void WriteConvexPieces(CConstructiveBsp& world, const CKeldoBrush& brush, bool valve220, std::string& out,
                       SolidCounts* counts) {
    ConvexDecomposer(brush, valve220, out, counts).Run(world);
}

} // namespace keldo
