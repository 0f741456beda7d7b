// SPDX-License-Identifier: GPL-2.0-or-later
#include "brushes/Brush.h"
#include "concurrency/ThreadPool.h"
#include "csg/BspTree.h"
#include "csg/CsgGeometry.h"
#include "csg/RebuildLimits.h"
#include "geometry/DeferredColours.h"
#include "geometry/PolygonColour.h"
#include "platform/ScopeExit.h"
#include "textures/TextureLookup.h"

#include <memory>
#include <utility>
#include <vector>

namespace keldo {

namespace {

// The brushes of a rebuild in their order: the visible brushes that belong to no entity.
std::vector<CKeldoBrush*> VisitOrder(CKeldoBrush* list) {
    std::vector<CKeldoBrush*> order;
    for (CKeldoBrush* b = list ? list->FirstVisibleWorldBrush() : nullptr; b; b = b->NextVisibleWorldBrush())
        order.push_back(b);
    return order;
}

int ChainLength(const BspNode* n) {
    int length = 0;
    for (; n; n = n->coplanar)
        ++length;
    return length;
}

// The progress of a rebuild that may be run again on one thread: the second run's steps
// move the bar only past where the first run left it.
class RerunProgress : public Progress {
public:
    explicit RerunProgress(Progress* to) : to_(to) {}
    void Step() override {
        if (++run_ > sent_) {
            ++sent_;
            if (to_)
                to_->Step();
        }
    }
    void Restart() { run_ = 0; }

private:
    Progress* to_;
    size_t run_ = 0;
    size_t sent_ = 0;
};

// The pieces one brush's faces leave after their tests, and the colours their making drew.
struct BrushPieces {
    BspNode* head = nullptr;
    BspNode* tail = nullptr;
    std::vector<uint32_t> drawn;
};

// The two passes that make the pieces of the world: every face of every brush tested against
// the brushes whose boxes overlap its brush's. The brushes are independent of each other, so
// they are spread over the pool; their pieces join the list in brush order and their colours
// are drawn in that order afterwards, so the list is the one a single thread makes.
class PiecePasses {
public:
    PiecePasses(const std::vector<CKeldoBrush*>& brushes, const CTextureSet* textures, bool water, ThreadPool& pool)
        : brushes_(brushes), pool_(pool), outerLimit_(NodeLimit::Current()) {
        const size_t count = brushes.size();
        boxes_.resize(count);
        takes_.resize(count);
        for (size_t i = 0; i < count; ++i) {
            const CKeldoBrush& b = *brushes[i];
            boxes_[i].Add(b.boundsMin);
            boxes_[i].Add(b.boundsMax);
            takes_[i] = (water || !b.IsWater()) && (b.operation == BRUSH_ADD || b.operation == BRUSH_SUBTRACT);
        }
        for (int slot = 0; slot < pool.Threads(); ++slot) {
            clips_.push_back(std::make_unique<CConstructiveBsp>());
            lookups_.emplace_back(textures);
        }
    }
    ~PiecePasses() {
        for (auto& clip : clips_)
            clip->AbandonPoolTree();
        FreeAll();
    }
    PiecePasses(const PiecePasses&) = delete;
    PiecePasses& operator=(const PiecePasses&) = delete;

    bool Takes(size_t i) const { return takes_[i] != 0; }

    // Pass 1 (the faces of additive brushes, starting visible) or pass 2 (the reversed faces
    // of subtractive brushes, starting hidden); the pieces are appended to the list.
    void Run(bool subtractive, Progress* progress, BspNode*& head, BspNode*& tail) {
        const size_t count = brushes_.size();
        results_.assign(count, BrushPieces{});
        pool_.ForEach(count, [&](size_t i, int slot) { Brush(i, slot, subtractive); });
        // The progress is stepped once the threads are done: a step may repaint the views,
        // which bring the brushes' world polygons up to date while the threads read them.
        for (size_t i = 0; progress && i < count; ++i)
            progress->Step();
        for (BrushPieces& r : results_) {
            colours_.Draw(r.drawn);
            for (BspNode* e = r.head; e; e = e->next)
                for (BspNode* c = e; c; c = c->coplanar)
                    c->poly.colour = colours_.Resolve(c->poly.colour);
            if (!r.head)
                continue;
            if (tail)
                tail->next = r.head;
            else
                head = r.head;
            tail = r.tail;
            r.head = r.tail = nullptr;
        }
    }

private:
    // Nodes beyond the budget stop the rebuild, naming the brush whose piece or test needed them.
    BspNode* NewPiece(size_t i, int j, bool reversed, int valid, TextureLookup& lookup) {
        CKeldoBrush& b = *brushes_[i];
        BspNode* n = nullptr;
        try {
            n = CConstructiveBsp::NewNode();
        } catch (const NodeLimitReached&) {
            throw BrushError(b, BudgetReason());
        }
        PrepareWorldNode(*n, b, j, b.id, reversed, lookup.Find(b.worldPolys[j].texture.name));
        n->nValid = valid;
        return n;
    }

    // The other brushes taken whose boxes overlap brush i's, in array order.
    std::vector<size_t> Overlapping(size_t i) const {
        std::vector<size_t> near;
        for (size_t m = 0; m < brushes_.size(); ++m)
            if (m != i && takes_[m] && boxes_[i].Touches(boxes_[m], PLANE_EPSILON))
                near.push_back(m);
        return near;
    }

    // Tests every piece of n's chain (as it is now) that can touch brush m.
    template <class Test> void TestChain(BspNode* n, size_t m, Test&& test) const {
        const int length = ChainLength(n);
        BspNode* p = n;
        try {
            for (int k = 0; k < length; ++k, p = p->coplanar)
                if (PolygonBox(p->poly).Touches(boxes_[m], kTouchSlack))
                    test(p);
        } catch (const NodeLimitReached&) {
            throw BrushError(*brushes_[m], BudgetReason());
        }
    }

    void Brush(size_t i, int slot, bool subtractive) {
        CKeldoBrush& b = *brushes_[i];
        if (!takes_[i] || b.operation != (subtractive ? BRUSH_SUBTRACT : BRUSH_ADD))
            return;
        using Test = CConstructiveBsp::PieceTest;
        const NodeLimit limit(outerLimit_);
        BrushPieces& out = results_[i];
        const DeferredColours::Recording recording(colours_, out.drawn);
        CConstructiveBsp& clip = *clips_[static_cast<size_t>(slot)];
        TextureLookup& lookup = lookups_[static_cast<size_t>(slot)];
        const std::vector<size_t> near = Overlapping(i);
        // The piece being tested is freed when the budget stops its test.
        BspNode* piece = nullptr;
        const ScopeExit freePiece([&] { FreeSubtree(piece); });
        for (int j = 0; j < b.polyCount; ++j) {
            if (!UsablePolygon(b.worldPolys[j]))
                continue;
            BspNode* n = piece = NewPiece(i, j, subtractive, subtractive ? 0 : 1, lookup);
            for (size_t m : near) {
                CKeldoBrush& other = *brushes_[m];
                const bool additive = other.operation == BRUSH_ADD;
                if (!subtractive) {
                    // The clip trees of the other brushes are built one at a time, all from the
                    // pool of one scratch tree per thread: a pool per brush would hold twice
                    // its polygon count in nodes for every brush of the level.
                    TestChain(n, m, [&](BspNode* p) {
                        if (m > i) {
                            if (p->nValid) {
                                clip.BuildClipTree(other, *p);
                                clip.TestPiece(p, Test::HideTouching);
                            }
                        } else if (additive) {
                            if (p->nValid) {
                                clip.BuildClipTree(other, *p);
                                clip.TestPiece(p, Test::HideInside);
                            }
                        } else {
                            clip.BuildClipTree(other, *p);
                            clip.TestPiece(p, Test::RevealInside);
                        }
                    });
                } else {
                    // Earlier brushes decide what lies behind the reversed face; later ones
                    // hide it where they reach it.
                    TestChain(n, m, [&](BspNode* p) {
                        if (m > i) {
                            if (p->nValid)
                                other.bsp.TestPiece(p, Test::HideTouching);
                        } else if (additive) {
                            if (!p->nValid)
                                other.bsp.TestPiece(p, Test::RevealBehind);
                        } else if (p->nValid) {
                            other.bsp.TestPiece(p, Test::HideBehind);
                        }
                    });
                }
            }
            piece = nullptr;
            // A piece whose tests are all done joins the list without its hidden parts: nothing
            // changes them any more, so they are freed now rather than by the compaction at the end.
            n = CompactNodeList(n);
            if (!n)
                continue;
            if (out.tail)
                out.tail->next = n;
            else
                out.head = n;
            out.tail = n;
        }
    }

    void FreeAll() {
        for (BrushPieces& r : results_) {
            FreeList(r.head);
            r.head = r.tail = nullptr;
        }
    }

    const std::vector<CKeldoBrush*>& brushes_;
    ThreadPool& pool_;
    const size_t outerLimit_;
    std::vector<Box> boxes_;
    std::vector<char> takes_;
    std::vector<std::unique_ptr<CConstructiveBsp>> clips_;
    std::vector<TextureLookup> lookups_;
    std::vector<BrushPieces> results_;
    DeferredColours colours_;
};

} // namespace

void CConstructiveBsp::OptimalRebuild(Progress* progress, bool water) {
    Touch();
    RerunProgress steps(progress);
    ThreadPool& shared = ThreadPool::Shared();
    if (shared.Threads() > 1) {
        // Which brush the budget stops first depends on how the threads meet: a run that
        // fails is run again on one thread, from the same colours, for the error one thread gives.
        const unsigned colours = PolygonColourState();
        try {
            OptimalRebuildOn(shared, &steps, water);
            return;
        } catch (const std::exception&) {
            SeedPolygonColours(colours);
            steps.Restart();
        }
    }
    ThreadPool one(1);
    OptimalRebuildOn(one, &steps, water);
}

void CConstructiveBsp::OptimalRebuildOn(ThreadPool& pool, Progress* progress, bool water) {
    const NodeLimit budget(BudgetNodes());
    const std::vector<CKeldoBrush*> brushes = VisitOrder(brushList);
    for (CKeldoBrush* b : brushes) {
        b->UpdateWorld();
        b->bsp.Clear();
    }
    PiecePasses passes(brushes, textures, water, pool);
    for (size_t i = 0; i < brushes.size(); ++i)
        if (passes.Takes(i) && !FormsClosedSolid(*brushes[i]))
            throw BrushError(*brushes[i], "its polygons do not form a closed solid");

    // The pieces are made beside the old world, which stays until they are all made. A brush
    // the budget stops frees them again.
    BspNode* head = nullptr;
    BspNode* tail = nullptr;
    const ScopeExit freeUnfinished([&] { FreeList(head); });
    passes.Run(false, progress, head, tail);
    for (CKeldoBrush* b : brushes)
        b->BuildBsp();
    passes.Run(true, progress, head, tail);

    head = CompactNodeList(head);
    // Every piece is made: the old world goes, and the tree is built from the pieces without
    // the budget, as the tree must not be left half built. Its splits are those of pieces that
    // cross the chosen splitters, a small part of what the pieces took.
    Clear();
    BspNode* pieces = std::exchange(head, nullptr);
    if (!pieces)
        return;
    const NodeLimit lifted(NodeLimit::Lifted{});
    root = ChooseSplitter(pieces);
    BspNode* frontList = nullptr;
    BspNode* backList = nullptr;
    Partition(root, pieces, frontList, backList, progress);
    BuildTreeOn(pool, root, frontList, backList, progress);
}

} // namespace keldo
