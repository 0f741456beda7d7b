// SPDX-License-Identifier: GPL-2.0-or-later
#include "views/DocumentTarget.h"

#include "document/CommandIds.h"
#include "document/Document.h"

#include <gtest/gtest.h>

namespace keldo {
namespace {

// A top view at one pixel per unit: pixel (200 + x, 150 - z) shows (x, 0, z).
struct TopProjection final : ViewProjection {
    int ViewType() const override { return cmd::kViewTop; }
    Vector3 ScreenToWorld(const Point& p) const override { return {p.x - 200.0, 0, 150.0 - p.y}; }
    // Lines of sight along +z from (x, y, -500), as an orthographic camera would see them.
    void PixelRay(const Point& p, Vector3& from, Vector3& dir) const override {
        from = {p.x - 200.0, 150.0 - p.y, -500};
        dir = {0, 0, 1};
    }
};

struct TopView {
    CKELDODoc doc;
    TopProjection projection;
    DocumentTarget target{doc, projection};

    TopView() { doc.OnAddBrush(); } // the default 128 box, -64..64 on every axis
    bool Selected() const { return doc.brushList->IsSelected(); }
};

TEST(DocumentTarget, BoxSelectTurnsTheDragRectangleIntoWorldCornersOfTheView) {
    TopView v;
    v.target.BoxSelect(Rect{200 - 70, 150 - 70, 200 + 70, 150 + 70}, true);
    EXPECT_TRUE(v.Selected());
    v.target.BoxSelect(Rect{200 - 70, 150 - 70, 200 + 70, 150 + 70}, false);
    EXPECT_FALSE(v.Selected());
    // Half of the brush is not enough.
    v.target.BoxSelect(Rect{200, 150 - 70, 200 + 70, 150 + 70}, true);
    EXPECT_FALSE(v.Selected());
}

TEST(DocumentTarget, SelectBrushClickPicksThroughTheProjection) {
    TopView v;
    v.doc.mode = cmd::kModeSelectBrush;
    v.target.PickBrush({200 + 100, 150}); // outside the box
    EXPECT_EQ(v.doc.mode, cmd::kModeSelectBrush);
    v.target.PickBrush({200 + 10, 150 - 10});
    EXPECT_EQ(v.doc.currentBrush, v.doc.brushList);
    EXPECT_EQ(v.doc.mode, cmd::kModeMoveRotate);
}

TEST(DocumentTarget, DistanceUnderAPixelReachesTheFirstSolid) {
    TopView v;
    EXPECT_NEAR(v.target.DistanceUnder({200, 150}), 500 - 64, 1e-9);
    EXPECT_LT(v.target.DistanceUnder({200 + 100, 150}), 0) << "nothing there";
}

} // namespace
} // namespace keldo
