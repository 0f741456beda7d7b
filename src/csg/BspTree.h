#pragma once

#include "geometry/Polygon.h"
#include "textures/TextureSetup.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace keldo {

class CKeldoBrush;
class CTextureSet;
class TextArchive;

// One polygon of a BSP tree. The node and its coplanar chain form the node's polygon list.
struct BspNode {
    BspNode* front = nullptr;
    BspNode* back = nullptr;
    BspNode* coplanar = nullptr; // fragments of this node's polygon, split off by inside tests
    BspNode* next = nullptr;     // link of flat working lists
    CKeldoPoly poly;
    Plane plane;
    int isNew = 1;
    int nBid = -1;
    int nValid = 1; // part of the visible surface
    CKeldoBrush* brush = nullptr;
    int nPolNum = 0;
    int flipped = 0;
    TextureSetup texSetup;
    int isLeaf = 0;

    // Copies p, gives the copy a new flat colour and recomputes the plane.
    void SetPolygon(const CKeldoPoly& p);
};

// Progress of a long operation; stepped once per brush, or per node of a new tree.
class Progress {
public:
    virtual ~Progress() = default;
    virtual void Step() = 0;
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
    CKeldoBrush* brushList = nullptr;     // head of the document's brush list, read by the rebuilds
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
    void Partition(BspNode* splitter, BspNode* list, BspNode*& frontList, BspNode*& backList, Progress* progress);
    void BuildTree(BspNode* node, BspNode* frontList, BspNode* backList, Progress* progress);
    // Removes (and frees) every polygon whose nValid is clear from a working list; answers the new head.
    BspNode* CompactList(BspNode* list);
    void CollectStatistics();
    void RelinkBrushes(CKeldoBrush* list);

    // Node pool for temporary brush trees: room for at least 2n nodes, all zero.
    void ResetPool(int n);
    BspNode* TakePoolNode();
    // Forgets a tree built from pool nodes (the pool keeps them).
    void AbandonPoolTree() { root = nullptr; }

    // Constructive solid geometry.
    void ApplyBrush(CKeldoBrush& brush, int number);
    void QuickRebuild(Progress* progress, bool water);
    void OptimalRebuild(Progress* progress, bool water);

    // The world record, from "CConstructiveBsp1" to "End CConstructiveBsp".
    void Write(TextArchive& ar) const;
    void Read(TextArchive& ar);

    // Nodes created by this tree are owned by it; these make and free them.
    BspNode* NewNode();
    static void FreeNode(BspNode* node);

private:
    std::vector<std::unique_ptr<BspNode[]>> poolChunks_;
    std::vector<size_t> poolChunkSizes_;
    size_t poolCapacity_ = 0;
    size_t poolUsed_ = 0;
};

// Frees a node, its whole coplanar chain and both subtrees, without recursion.
void FreeSubtree(BspNode* node);

} // namespace keldo
