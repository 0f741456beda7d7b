// SPDX-License-Identifier: GPL-2.0-or-later
#include "brushes/Brush.h"
#include "csg/BspTree.h"
#include "csg/CsgGeometry.h"
#include "csg/RebuildLimits.h"
#include "csg/WorldChanges.h"
#include "platform/ScopeExit.h"

#include <vector>

namespace keldo {

// Sorts polygons through BSP trees. Each walk classifies a polygon against a node's plane and
// moves to the child on that side; a spanning polygon is split, its front part going on while its
// back part waits on an explicit stack, so deep trees need no recursion. InsertPolygon links or
// frees what reaches an empty child, InsideTest marks it in nValid and then joins or undoes the
// splits, and BuildClipTree links it as a pool node. BuildBsp fills a brush's own tree through
// InsertPolygon.
void CConstructiveBsp::InsertPolygon(const BspNode& n, Mode mode) {
    Touch();
    const bool add = mode == Mode::Add;
    if (!root) {
        // With no tree there is nothing to cut, so a subtract ends here and is not counted.
        if (!add)
            return;
        ++insertedCount;
        BspNode* copy = NewNode();
        *copy = n;
        copy->front = copy->back = copy->coplanar = copy->next = nullptr;
        // The call comes before the write, while root is still null; settle keeps the same order
        // for its slots.
        if (changes_)
            changes_->Linking(&root);
        copy->BoundList();
        root = copy;
        TrackNewHead(copy);
        return;
    }
    ++insertedCount;

    // A fragment on its way down: start at `at`, or (side 0 front, 1 back) at that child of it.
    struct Item {
        BspNode* frag;
        BspNode* at;
        int side;
    };
    std::vector<Item> stack;
    BspNode* first = NewNode();
    *first = n;
    first->front = first->back = first->coplanar = first->next = nullptr;
    // Side -1 starts the walk at root itself; entries pushed later carry side 1, the back child of
    // the node that split them.
    stack.push_back({first, root, -1});

    // An empty child keeps a fragment when the node is new, when an add reaches empty space or
    // when a subtract reaches solid. Either way the walk is done with the fragment.
    auto settle = [&](BspNode*& frag, BspNode* at, bool front) {
        const bool solid = front ? at->frontSolid : at->backSolid;
        // For an add reaching a child that is not solid, solid is false and add true: they differ,
        // so the fragment stays. If the child is solid both are true and it is freed. A subtract
        // has add false and keeps only where solid is true.
        if (at->isNew || solid != add) {
            BspNode*& slot = front ? at->front : at->back;
            if (changes_ && !at->isNew)
                changes_->Linking(&slot);
            slot = frag;
            frag->BoundList();
            TrackNewHead(frag);
        } else {
            FreeNode(frag);
        }
        // frag is the walk's w: clearing it stops freeUnsettled from freeing a node that is now
        // linked or already freed.
        frag = nullptr;
    };
    // The fragments still on their way down when a new node cannot be had are freed; a walk
    // that ends leaves none.
    BspNode* w = nullptr;
    const ScopeExit freeUnsettled([&] {
        FreeNode(w);
        for (const Item& item : stack)
            FreeNode(item.frag);
    });

    while (!stack.empty()) {
        Item item = stack.back();
        stack.pop_back();
        // From here w holds the fragment and the stack no longer does, so a throw frees it once.
        w = item.frag;
        BspNode* at = item.at;
        if (item.side >= 0) {
            BspNode* child = item.side == 0 ? at->front : at->back;
            if (!child) {
                settle(w, at, item.side == 0);
                continue;
            }
            at = child;
        }
        for (;;) {
            const int c = ClassifyPolygon(at->plane, w->poly);
            bool front;
            if (c == POLY_SPANNING) {
                // Taken before w is cut and before b is pushed, so if this throws the guard still
                // finds every fragment in w or on the stack.
                BspNode* b = NewNode();
                *b = *w;
                CKeldoPoly backPart;
                SplitPolygon(at->plane, w->poly, backPart);
                SetFragment(*b, backPart, w->plane);
                stack.push_back({b, at, 1});
                front = true;
            } else if (add) {
                // On an add, a coplanar fragment facing the plane's way goes front and one facing
                // against it goes back; a subtract reverses the two.
                front = c == POLY_FRONT || c == POLY_COPLANAR_SAME;
            } else {
                front = c == POLY_FRONT || c == POLY_COPLANAR_OPPOSITE;
            }
            BspNode* child = front ? at->front : at->back;
            if (!child) {
                settle(w, at, front);
                break;
            }
            at = child;
        }
    }
}

InsideCounts CConstructiveBsp::HideInside(BspNode* p) {
    Touch();
    return InsideTest(p, true, OnFace::Front);
}

InsideCounts CConstructiveBsp::RevealInside(BspNode* p) {
    Touch();
    return InsideTest(p, false, OnFace::Front);
}

InsideCounts CConstructiveBsp::HideBehind(BspNode* p) {
    Touch();
    return InsideTest(p, true, OnFace::Behind);
}

InsideCounts CConstructiveBsp::RevealBehind(BspNode* p) {
    Touch();
    return InsideTest(p, false, OnFace::Behind);
}

InsideCounts CConstructiveBsp::HideTouching(BspNode* p) {
    Touch();
    return InsideTest(p, true, OnFace::Inside);
}

// Runs the same tests as the named methods above, but is const and does not call Touch.
InsideCounts CConstructiveBsp::TestPiece(BspNode* p, PieceTest test) const {
    switch (test) {
    case PieceTest::HideInside:
        return InsideTest(p, true, OnFace::Front);
    case PieceTest::RevealInside:
        return InsideTest(p, false, OnFace::Front);
    case PieceTest::HideBehind:
        return InsideTest(p, true, OnFace::Behind);
    case PieceTest::RevealBehind:
        return InsideTest(p, false, OnFace::Behind);
    case PieceTest::HideTouching:
        break;
    }
    return InsideTest(p, true, OnFace::Inside);
}

// Sends p down the tree: a piece that runs out of nodes on a front side is outside, on a back side
// inside. Each split gets a frame that gathers the counts of both its parts, inner splits
// included, before handing them to the enclosing frame. p stays the head, and kept back parts hang
// on its coplanar chain.
InsideCounts CConstructiveBsp::InsideTest(BspNode* p, bool hide, OnFace onFace) const {
    InsideCounts total;
    if (!root || !p)
        return total;
    // Marks a piece with no enclosing split: no index into frames equals it, so add goes to total.
    constexpr size_t kTop = static_cast<size_t>(-1);
    // One split waiting for the descents of its two parts.
    struct Frame {
        BspNode* p;
        BspNode* b;
        CKeldoPoly whole;
        InsideCounts counts;
        // An index and not a pointer, since frames may reallocate as it grows.
        size_t parent;
    };
    struct Work {
        BspNode* x;
        BspNode* at;
        size_t target;
        bool finish;
    };
    std::vector<Frame> frames;
    std::vector<Work> work;
    // The back parts of splits still waiting when a new node cannot be had were never linked.
    const ScopeExit freeWaiting([&] {
        for (const Frame& f : frames)
            FreeSubtree(f.b);
    });
    auto add = [&](size_t target, InsideCounts c) {
        InsideCounts& t = target == kTop ? total : frames[target].counts;
        t.outside += c.outside;
        t.inside += c.inside;
    };
    // A hiding test writes nValid on both sides, a revealing one only inside, so there a piece
    // outside keeps the value it came with.
    auto leaf = [&](BspNode* x, bool front, size_t target) {
        if (front) {
            if (hide)
                x->nValid = 1;
            add(target, {1, 0});
        } else {
            x->nValid = hide ? 0 : 1;
            add(target, {0, 1});
        }
    };

    work.push_back({p, root, kTop, false});
    while (!work.empty()) {
        Work w = work.back();
        work.pop_back();
        if (w.finish) {
            // A finish entry lies beneath the work of its two parts, so it comes up once both are
            // done and the inner frames are popped: the last frame is its own.
            Frame& f = frames.back();
            const InsideCounts counts = f.counts;
            const size_t parent = f.parent;
            // A hiding split is kept only when it parted pieces that now differ: one that left
            // every piece outside changed nothing, and one that hid every piece is the whole
            // polygon hidden (flush faces are hidden whole often, and kept pieces would lengthen
            // the chains every later brush walks).
            const bool hidAll = hide && counts.outside == 0;
            // When hiding, 2 outside and 1 inside keeps the split; 3 and 0, or 0 and 3, undoes it.
            // A kept split passes its counts up, which makes the enclosing split kept too, so an
            // undo never meets pieces kept further in.
            const bool keep = hide ? counts.inside > 0 && !hidAll : counts.outside > 0;
            if (keep) {
                // Splits of the front part may already have lengthened this chain, so the back
                // part goes after its last piece and brings its own chain along.
                BspNode* end = f.p;
                while (end->coplanar)
                    end = end->coplanar;
                end->coplanar = f.b;
                frames.pop_back();
                add(parent, counts);
            } else {
                // Undo the split: the whole polygon is as its pieces are (a hidden one has
                // nValid clear already).
                FreeSubtree(f.b);
                // Copied because SetFragment rewrites the node this plane is read from.
                const Plane plane = f.p->plane;
                SetFragment(*f.p, f.whole, plane);
                frames.pop_back();
                add(parent, hidAll ? InsideCounts{0, 1} : InsideCounts{1, 0});
            }
            continue;
        }
        BspNode* x = w.x;
        BspNode* at = w.at;
        size_t target = w.target;
        for (;;) {
            int c = ClassifyPolygon(at->plane, x->poly);
            // The brush lies behind each of its faces: a piece taken into it goes to the back.
            if (c == POLY_COPLANAR_SAME || c == POLY_COPLANAR_OPPOSITE) {
                // With OnFace::Front the class stands, so a piece facing the plane's way goes
                // front and one facing against it goes back.
                if (onFace == OnFace::Inside)
                    c = POLY_BACK;
                else if (onFace == OnFace::Behind)
                    c = c == POLY_COPLANAR_SAME ? POLY_COPLANAR_OPPOSITE : POLY_COPLANAR_SAME;
            }
            if (c == POLY_FRONT || c == POLY_COPLANAR_SAME) {
                if (at->front) {
                    at = at->front;
                    continue;
                }
                leaf(x, true, target);
                break;
            }
            if (c == POLY_BACK || c == POLY_COPLANAR_OPPOSITE) {
                if (at->back) {
                    at = at->back;
                    continue;
                }
                leaf(x, false, target);
                break;
            }
            // Saves the polygon before SplitPolygon cuts it, for the undo.
            frames.push_back({x, nullptr, x->poly, {}, target});
            const size_t k = frames.size() - 1;
            BspNode* b = NewNode();
            CKeldoPoly backPart;
            SplitPolygon(at->plane, x->poly, backPart);
            SetFragment(*b, backPart, x->plane);
            b->nValid = x->nValid;
            b->nBid = x->nBid;
            b->nPolNum = x->nPolNum;
            b->brush = x->brush;
            b->texSetup = x->texSetup;
            frames[k].b = b;
            work.push_back({nullptr, nullptr, k, true});
            if (at->back)
                work.push_back({b, at->back, k, false});
            else
                leaf(b, false, k);
            // The front part now counts towards this split; the enclosing one hears of it when the
            // split finishes.
            target = k;
            if (at->front) {
                at = at->front;
                continue;
            }
            leaf(x, true, k);
            break;
        }
    }
    return total;
}

void CConstructiveBsp::BuildClipTree(const CKeldoBrush& m, const BspNode& p) {
    Touch();
    // Nodes of a pool tree are not freed one by one: ResetPool below deals with them.
    if (!poolTree_)
        FreeSubtree(root);
    root = nullptr;
    poolTree_ = false;
    ResetPool(m.polyCount);

    struct Item {
        CKeldoPoly poly;
        BspNode* at;
    };
    std::vector<Item> stack;
    // A clip tree is part of the other brush's own tree: the same limit holds for it.
    const size_t allowed = kNodesPerPolygon * static_cast<size_t>(std::max(m.polyCount, 0)) + kNodeAllowance;
    // Checks the limit before a node is taken. Unlike InsertPolygon, no solid test follows, so
    // each part costs a node.
    auto place = [&](const CKeldoPoly& poly) {
        if (poolUsed_ >= allowed)
            throw BrushError(m, PerPolygonReason());
        BspNode* node = TakePoolNode();
        node->SetPolygon(poly);
        return node;
    };
    const int count = std::min<int>(m.polyCount, static_cast<int>(m.worldPolys.size()));
    for (int i = 0; i < count; ++i) {
        const CKeldoPoly& f = m.worldPolys[i];
        // The choice of faces depends on p's plane, so the tree serves that plane and not m as a
        // whole.
        if (!UsablePolygon(f) || !ReachesPlane(p.plane, f))
            continue;
        if (!root) {
            root = place(f);
            // Set once place has returned: a throw there leaves root null and the flag false.
            poolTree_ = true;
            continue;
        }
        stack.push_back({f, root});
        while (!stack.empty()) {
            Item item = stack.back();
            stack.pop_back();
            BspNode* at = item.at;
            for (;;) {
                const int c = ClassifyPolygon(at->plane, item.poly);
                bool front;
                if (c == POLY_SPANNING) {
                    Item back{CKeldoPoly{}, at};
                    SplitPolygon(at->plane, item.poly, back.poly);
                    // Queued only when there is a node to start from, so each entry has a non-null
                    // at and needs no side.
                    if (at->back)
                        back.at = at->back, stack.push_back(back);
                    else
                        at->back = place(back.poly);
                    front = true;
                } else {
                    front = c == POLY_FRONT || c == POLY_COPLANAR_SAME;
                }
                // A reference to the link itself, so assigning child hooks the new node into the
                // tree.
                BspNode*& child = front ? at->front : at->back;
                if (!child) {
                    child = place(item.poly);
                    break;
                }
                at = child;
            }
        }
    }
}

void CKeldoBrush::BuildBsp() {
    UpdateWorld();
    bsp.Clear();
    // Declared outside the try block because the handler asks it for the error.
    const OwnTreeLimit limit(*this);
    try {
        for (int i = 0; i < polyCount; ++i) {
            if (!UsablePolygon(worldPolys[i]))
                continue;
            BspNode n;
            n.SetPolygon(worldPolys[i]);
            // These tie each fragment to its face. nPolNum is the index in worldPolys, so skipped
            // faces leave gaps: with face 2 unusable, 1 is followed by 3.
            n.nBid = id;
            n.nPolNum = i;
            n.brush = this;
            bsp.InsertPolygon(n, CConstructiveBsp::Mode::Add);
        }
    } catch (const NodeLimitReached&) {
        // A tree cut short by the limit is emptied, not left half built.
        bsp.Clear();
        throw limit.Error();
    }
}

} // namespace keldo
