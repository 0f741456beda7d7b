// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "geometry/Polygon.h"
#include "textures/TextureSetup.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

namespace keldo {

class CKeldoBrush;
class CTextureSet;
class TextArchive;
class ThreadPool;
class TextureLookup;
class TreeSnapshot;
class WorldChanges;

// One polygon of a BSP tree. The node and its coplanar chain form the node's polygon list.
struct BspNode {
    BspNode* front = nullptr;
    BspNode* back = nullptr;
    BspNode* coplanar = nullptr; // fragments of this node's polygon, split off by inside tests
    BspNode* next = nullptr;     // link of flat working lists
    // Read on every walk along links and chains: kept beside the links, in the node's first
    // cache line, rather than behind the polygon.
    int isNew = 1;
    int nValid = 1; // part of the visible surface
    CKeldoPoly poly;
    Plane plane;
    int nBid = -1;
    CKeldoBrush* brush = nullptr;
    int nPolNum = 0;
    int flipped = 0;
    TextureSetup texSetup;
    int isLeaf = 0;
    // What the empty front and back children stand for. By default the front side is empty
    // space and the back side solid; a brush that swallows an empty child whole, without any
    // of its faces reaching it, changes what that child holds.
    bool frontSolid = false;
    bool backSolid = true;
    // A box holding every polygon of the node's list, when the node heads a list whose pieces
    // all come from its own polygon (inside tests only ever split pieces of it): walks looking
    // for polygons in a region pass over the whole list without reading it. Unbounded unless
    // known.
    Vector3 listMin{-kUnbounded, -kUnbounded, -kUnbounded};
    Vector3 listMax{kUnbounded, kUnbounded, kUnbounded};

    // Copies p, gives the copy a new flat colour and recomputes the plane.
    void SetPolygon(const CKeldoPoly& p);
    // Bounds the list by the node's polygon, before any piece is split off it.
    void BoundList();

private:
    static constexpr double kUnbounded = std::numeric_limits<double>::infinity();
};

// Progress of a long operation; stepped once per brush, or per node of a new tree.
class Progress {
public:
    virtual ~Progress() = default;
    virtual void Step() = 0;
};

// Counts of pieces found outside and inside by an inside test.
struct InsideCounts {
    int outside = 0;
    int inside = 0;
};

// A BSP tree of polygons: the world of a level, the own tree of each brush, and the scratch
// trees of the exports.
class CConstructiveBsp {
public:
    enum class Mode { Add, Subtract };

    CConstructiveBsp();
    ~CConstructiveBsp();
    CConstructiveBsp(const CConstructiveBsp&) = delete;
    CConstructiveBsp& operator=(const CConstructiveBsp&) = delete;

    BspNode* root = nullptr;
    CKeldoBrush* brushList = nullptr;      // head of the document's brush list, read by the rebuilds
    const CTextureSet* textures = nullptr; // resolves brush names for new world nodes; may be null
    int nodeCount = 0;
    int coplanarCount = 0;
    int insertedCount = 0;
    int splitCount = 0;
    int totalCount = 0;

    // Deletes every node and zeroes the statistics.
    void Clear();
    // Inserts a copy of the prepared node n.
    void InsertPolygon(const BspNode& n, Mode mode);
    void ClearNewFlags();
    BspNode* ChooseSplitter(BspNode* list);
    void Partition(BspNode* splitter, BspNode* list, BspNode*& frontList, BspNode*& backList,
                   Progress* progress);
    void BuildTree(BspNode* node, BspNode* frontList, BspNode* backList, Progress* progress);
    // BuildTree with independent subtrees built on the pool's threads: the same tree.
    void BuildTreeOn(ThreadPool& pool, BspNode* node, BspNode* frontList, BspNode* backList, Progress* progress);
    // Removes (and frees) every polygon whose nValid is clear from a working list; answers the new head.
    BspNode* CompactList(BspNode* list);
    void CollectStatistics();
    void RelinkBrushes(CKeldoBrush* list);

    // Node pool for temporary brush trees: room for at least 2n nodes, all zero. The pool
    // grows when used up; nodes already handed out never move.
    void ResetPool(int n);
    BspNode* TakePoolNode();
    // Forgets a tree built from pool nodes (the pool keeps them).
    void AbandonPoolTree() {
        root = nullptr;
        poolTree_ = false;
    }
    size_t poolCapacity() const { return poolCapacity_; }
    size_t poolUsed() const { return poolUsed_; }

    // Inside tests of the polygon p (and the fragments split from it) against this tree, a
    // brush's own tree: HideInside clears nValid of the pieces inside, RevealInside sets it.
    // Splits that change nothing are undone.
    InsideCounts HideInside(BspNode* p);
    InsideCounts RevealInside(BspNode* p);
    // The same tests of what lies behind p (a subtractive brush's reversed face is seen where
    // the space behind it is solid): lying in one of the brush's face planes, p counts as inside
    // when it faces the same way as that face (the brush lies behind it), else as outside.
    InsideCounts HideBehind(BspNode* p);
    InsideCounts RevealBehind(BspNode* p);
    // Hides the pieces of p inside the brush or lying on its surface, facing either way: a later
    // brush flush with p changes what lies on one side of it, or brings a face of its own there.
    InsideCounts HideTouching(BspNode* p);
    // Rebuilds this tree (the own tree of m) from pool nodes, from the faces of m that reach
    // the plane: those that span it, lie in it or touch it.
    void BuildClipTree(const CKeldoBrush& m, const BspNode& p);
    // The inside tests above of a piece that belongs to no tree (a rebuild's pieces): they
    // change only the piece, never this tree, so threads may run them on one tree at once.
    enum class PieceTest { HideInside, RevealInside, HideBehind, RevealBehind, HideTouching };
    InsideCounts TestPiece(BspNode* p, PieceTest test) const;

    // Constructive solid geometry. A brush the CSG cannot take (RebuildLimits.h) stops each of
    // these with a BrushError naming it, and the tree is left as it was before the call.
    void ApplyBrush(CKeldoBrush& brush, int number);
    void QuickRebuild(Progress* progress, bool water);
    void OptimalRebuild(Progress* progress, bool water);

    // The world record, from "CConstructiveBsp1" to "End CConstructiveBsp".
    void Write(TextArchive& ar) const;
    void Read(TextArchive& ar);

    // A copy of the whole tree and its statistics, and the tree made again from one. The
    // restored nodes point at no brush: relink them to the list they belong to.
    TreeSnapshot TakeSnapshot() const;
    void RestoreSnapshot(const TreeSnapshot& snapshot);

    // A number that changes whenever the tree may have changed: every member function that can
    // change nodes (their polygons, links or flags) renews it on entry, and no two trees, nor
    // two states of one tree, ever share one. Caches of what a tree holds are keyed by it, so code
    // that changes nodes of a tree by hand, outside these functions, must call Touch() afterwards.
    uint64_t revision() const { return revision_; }
    void Touch() { revision_ = NextRevision(); }

    // Nodes created by this tree are owned by it; these make and free them.
    static BspNode* NewNode();
    static void FreeNode(BspNode* node);

private:
    static uint64_t NextRevision();
    uint64_t revision_ = NextRevision();

    // ApplyBrush recording what it changes in changes (when given), without the budget; lookup
    // (when given) finds the faces' textures for a pass over many brushes.
    void Apply(CKeldoBrush& brush, int number, WorldChanges* changes, TextureLookup* lookup = nullptr);
    void WriteNodes(TextArchive& ar) const;
    // OptimalRebuild with the brushes' passes spread over the pool.
    void OptimalRebuildOn(ThreadPool& pool, Progress* progress, bool water);
    // Takes over other's tree, statistics and tracking, freeing its own tree; other is left empty.
    void TakeTree(CConstructiveBsp& other);
    void GrowPool(size_t count);
    // Where a piece lying in a plane of the brush goes: as if moved off it to its front (the
    // brush's face facing the same way leaves it outside), to its back, or into the brush.
    enum class OnFace { Front, Behind, Inside };
    InsideCounts InsideTest(BspNode* p, bool hide, OnFace onFace) const;
    // Hides the old polygons inside the brush just inserted or lying on its surface (its own
    // face now shows there, or one side of the polygon changed), and gives the empty children
    // it swallowed whole the brush's state.
    void HideAndFill(CKeldoBrush& brush, bool solid);
    void TrackNewHead(BspNode* node);

    std::vector<std::unique_ptr<BspNode[]>> poolChunks_;
    std::vector<size_t> poolChunkSizes_;
    size_t poolCapacity_ = 0;
    size_t poolUsed_ = 0;
    size_t poolChunk_ = 0;  // chunk of the next free pool node
    size_t poolOffset_ = 0; // its place in that chunk
    bool poolTree_ = false; // root belongs to the pool: never freed node by node

    // Heads inserted since the last ClearNewFlags; while the root is the one they were
    // inserted under, they are the only heads that can have isNew set.
    std::vector<BspNode*> newHeads_;
    BspNode* trackedRoot_ = nullptr;
    bool newTracked_ = true;

    WorldChanges* changes_ = nullptr; // set while Apply records its changes
};

// A polygon that can take part in the CSG: at least three vertices, a finite plane and area.
bool UsablePolygon(const CKeldoPoly& poly);

// Frees a node, its whole coplanar chain and both subtrees, without recursion.
void FreeSubtree(BspNode* node);
// Frees every entry of a working list linked through next, with its coplanar chain.
void FreeList(BspNode* list);
// CompactList for a list that belongs to no tree.
BspNode* CompactNodeList(BspNode* list);

// Calls f on every node of the tree under root (not on coplanar chain members), without
// recursion. A node's children are taken before f sees it, so f may free the node.
template <class F> void ForEachHead(BspNode* root, F f) {
    std::vector<BspNode*> stack;
    if (root)
        stack.push_back(root);
    while (!stack.empty()) {
        BspNode* n = stack.back();
        stack.pop_back();
        if (n->front)
            stack.push_back(n->front);
        if (n->back)
            stack.push_back(n->back);
        f(n);
    }
}

} // namespace keldo
