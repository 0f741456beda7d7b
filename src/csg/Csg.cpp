// SPDX-License-Identifier: GPL-2.0-or-later
#include "brushes/Brush.h"
#include "csg/BspTree.h"
#include "csg/CsgGeometry.h"
#include "csg/RebuildLimits.h"
#include "csg/WorldChanges.h"
#include "platform/ScopeExit.h"
#include "textures/TextureLookup.h"

#include <vector>

namespace keldo {

void PrepareWorldNode(BspNode& node, CKeldoBrush& brush, int index, int number, bool reversed,
                      const CTexture* texture) {
    const CKeldoPoly& source = brush.worldPolys[index];
    node = BspNode();
    CKeldoPoly poly = source;
    if (reversed)
        poly.Reverse();
    node.SetPolygon(poly);
    node.nBid = number;
    node.brush = &brush;
    node.nPolNum = index;
    node.texSetup.SetTexture(texture);
    node.texSetup.SetupMapping(source.texture, node.plane);
}

namespace {

// Offset of the test point from a node's polygon when deciding what an empty child holds:
// well clear of the plane tolerance, far below any wall thickness.
constexpr double kCellProbe = 0.02;

// Whether p lies inside the brush whose own tree this is; a point on one of its planes is
// not taken as inside.
bool InsideBrush(const CConstructiveBsp& tree, const Vector3& p) {
    const BspNode* n = tree.root;
    if (!n)
        return false;
    for (;;) {
        const int side = ClassifyPoint(n->plane, p);
        if (side == SIDE_FRONT) {
            if (!n->front)
                return false;
            n = n->front;
        } else if (side == SIDE_BACK) {
            if (!n->back)
                return true;
            n = n->back;
        } else {
            return false;
        }
    }
}

} // namespace

void CConstructiveBsp::ApplyBrush(CKeldoBrush& brush, int number) {
    const NodeLimit budget(BudgetNodes());
    WorldChanges changes;
    const int inserted = insertedCount;
    auto undo = [&] {
        changes.Undo();
        brush.bsp.Clear();
        insertedCount = inserted;
        // Every old node had its new flag cleared when the brush began.
        newHeads_.clear();
        trackedRoot_ = root;
        newTracked_ = true;
        Touch();
    };
    try {
        Apply(brush, number, &changes);
    } catch (const NodeLimitReached&) {
        undo();
        throw BrushError(brush, BudgetReason());
    } catch (...) {
        undo();
        throw;
    }
}

void CConstructiveBsp::Apply(CKeldoBrush& brush, int number, WorldChanges* changes, TextureLookup* lookup) {
    Touch();
    if (brush.operation != BRUSH_ADD && brush.operation != BRUSH_SUBTRACT)
        return;
    const bool add = brush.operation == BRUSH_ADD;
    // First, so that the world's nodes are all old however the brush ends.
    ClearNewFlags();
    brush.UpdateWorld();
    if (!FormsClosedSolid(brush))
        throw BrushError(brush, "its polygons do not form a closed solid");
    // The brush's own tree next: a brush whose tree would grow past its limit is refused
    // before the world has changed.
    brush.BuildBsp();
    changes_ = changes;
    const ScopeExit stopRecording([this] { changes_ = nullptr; });
    TextureLookup own(textures);
    TextureLookup& faces = lookup ? *lookup : own;
    BspNode node;
    for (int i = 0; i < brush.polyCount; ++i) {
        if (!UsablePolygon(brush.worldPolys[i]))
            continue;
        PrepareWorldNode(node, brush, i, number, !add, faces.Find(brush.worldPolys[i].texture.name));
        InsertPolygon(node, add ? Mode::Add : Mode::Subtract);
    }
    HideAndFill(brush, add);
}

void CConstructiveBsp::HideAndFill(CKeldoBrush& brush, bool solid) {
    CConstructiveBsp& own = brush.bsp;
    if (!own.root || !root || root->isNew)
        return;
    Box box;
    box.Add(brush.boundsMin);
    box.Add(brush.boundsMax);

    // Post-order over the old nodes, entering only the sides the brush's box reaches: nothing
    // beyond them can lie inside the brush.
    struct Visit {
        BspNode* node;
        bool done;
    };
    std::vector<Visit> stack{{root, false}};
    std::vector<BspNode*> visible;
    while (!stack.empty()) {
        const Visit v = stack.back();
        stack.pop_back();
        BspNode* q = v.node;
        double lo, hi;
        BoxDistances(q->plane, box, lo, hi);
        const bool reachFront = hi >= -kTouchSlack;
        const bool reachBack = lo <= kTouchSlack;
        if (!v.done) {
            stack.push_back({q, true});
            if (reachFront && q->front && !q->front->isNew)
                stack.push_back({q->front, false});
            if (reachBack && q->back && !q->back->isNew)
                stack.push_back({q->back, false});
            continue;
        }

        if (reachFront && reachBack && ListBox(*q).Touches(box, kTouchSlack)) {
            // The chain's visible polygons are taken first, in one walk: pieces split off below
            // are not tested again, and the hidden ones are not looked at twice.
            visible.clear();
            for (BspNode* c = q; c; c = c->coplanar)
                if (c->nValid)
                    visible.push_back(c);
            for (BspNode* c : visible)
                if (PolygonBox(c->poly).Touches(box, kTouchSlack)) {
                    if (changes_)
                        changes_->Saving(q); // as it was before its first test
                    own.HideTouching(c);
                }
        }

        // Empty children the brush swallowed whole, reached by none of its faces, take its state.
        if (q->poly.vertexCount < 3)
            continue;
        const Vector3 centre = Centroid(q->poly);
        const bool fillFront = reachFront && !q->front && q->frontSolid != solid &&
                               InsideBrush(own, centre + q->plane.normal * kCellProbe);
        const bool fillBack = reachBack && !q->back && q->backSolid != solid &&
                              InsideBrush(own, centre - q->plane.normal * kCellProbe);
        if ((fillFront || fillBack) && changes_)
            changes_->SavingCell(q);
        if (fillFront)
            q->frontSolid = solid;
        if (fillBack)
            q->backSolid = solid;
    }
}

} // namespace keldo
