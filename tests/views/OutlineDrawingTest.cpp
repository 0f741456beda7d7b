#include "brushes/Brush.h"
#include "brushes/PrimitiveValues.h"
#include "document/CommandIds.h"
#include "views/DrawColours.h"
#include "views/RenderContext.h"

#include "support/Fakes.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <set>

namespace keldo {
namespace {

using test::RecordingDeviceContext;

struct Drawing {
    RecordingDeviceContext dc; // client 400 x 300
    CRenderContext rc;

    explicit Drawing(int type, double zoom = 0.1, double grid = 64) {
        rc.SetViewport(0, 400, 0, 300, nullptr);
        rc.ComputeViewMatrix();
        rc.dc = &dc;
        rc.drawType = type;
        rc.drawZoom = zoom;
        rc.drawGrid = grid;
    }
    // Vertical (x of each line) and horizontal (y) lines drawn with a pen of this colour.
    std::vector<int> Verticals(Colour c) const {
        std::vector<int> xs;
        for (const auto& l : dc.lines)
            if (l.pen.colour == c && l.from.x == l.to.x)
                xs.push_back(l.from.x);
        return xs;
    }
    std::vector<int> Horizontals(Colour c) const {
        std::vector<int> ys;
        for (const auto& l : dc.lines)
            if (l.pen.colour == c && l.from.y == l.to.y)
                ys.push_back(l.from.y);
        return ys;
    }
};

TEST(Grid, SixtyFourAtZoomOneTenthDrawsOnlyCoarseLinesAndAxes) {
    Drawing d(cmd::kViewTop, 0.1);
    d.rc.DrawGrid(true, true);
    EXPECT_TRUE(d.Verticals(kFineGridColour).empty());
    EXPECT_EQ(d.Verticals(kCoarseGridColour), (std::vector<int>{-192, -128, -64, 0, 64, 128, 192}));
    // Eye z = -500: world z = -1920 (index -30) is 142 pixels below the centre.
    EXPECT_EQ(d.Horizontals(kCoarseGridColour), (std::vector<int>{142, 78, 14, -50, -114}));
    for (const auto& l : d.dc.lines) {
        EXPECT_EQ(l.origin, (Point{200, 150})); // drawn about the client centre
        if (l.pen.colour == kCoarseGridColour && l.from.x == l.to.x) {
            EXPECT_EQ(l.from.y, -150);
            EXPECT_EQ(l.to.y, 150);
        }
    }
    EXPECT_EQ(d.Verticals(kAxisLineColour), (std::vector<int>{0}));
    EXPECT_EQ(d.Horizontals(kAxisLineColour), (std::vector<int>{-50}));
    EXPECT_EQ(d.dc.origin, (Point{0, 0})) << "origin restored";
    EXPECT_EQ(d.dc.pen, Pen{}) << "pen restored";
}

TEST(Grid, SixtyFourAtZoomHalfDrawsFineLinesEvery32Pixels) {
    Drawing d(cmd::kViewTop, 0.5);
    d.rc.DrawGrid(true, true);
    std::vector<int> fine;
    for (int i = -6; i <= 6; ++i)
        fine.push_back(32 * i);
    EXPECT_EQ(d.Verticals(kFineGridColour), fine);
    const std::vector<int> rows = d.Horizontals(kFineGridColour);
    ASSERT_EQ(rows.size(), 10u);
    EXPECT_EQ(rows.front(), 134);
    EXPECT_EQ(rows.back(), -154);
    // Coarse lines at multiples of 640 world units.
    EXPECT_EQ(d.Verticals(kCoarseGridColour), (std::vector<int>{0}));
    EXPECT_EQ(d.Horizontals(kCoarseGridColour), (std::vector<int>{70})); // world z = -640
    // The fine lines come before the coarse ones, the axes last.
    EXPECT_EQ(d.dc.lines.back().pen.colour, kAxisLineColour);
}

TEST(Grid, FlagsClearLeaveTheAxesAndPerspectiveViewsDrawNone) {
    Drawing d(cmd::kViewFront, 0.5);
    d.rc.DrawGrid(false, false);
    ASSERT_EQ(d.dc.lines.size(), 2u);
    EXPECT_EQ(d.dc.lines[0].pen.colour, kAxisLineColour);
    Drawing p(cmd::kView3dWireframe, 0.5);
    p.rc.DrawGrid(true, true);
    EXPECT_TRUE(p.dc.lines.empty());
}

TEST(Grid, FractionalSpacingFarFromTheOriginStillCoversTheView) {
    // 1.5 units at zoom 20: lines 30 pixels apart, at multiples of 1.5 around x = 100000.
    Drawing d(cmd::kViewTop, 20, 1.5);
    d.rc.eye = {100000.25, 0, 0};
    d.rc.DrawGrid(true, false);
    const std::vector<int> xs = d.Verticals(kFineGridColour);
    ASSERT_GE(xs.size(), 13u);
    for (size_t i = 0; i < xs.size(); ++i) {
        EXPECT_GE(xs[i], -230);
        EXPECT_LE(xs[i], 200);
        const double world = 100000.25 + xs[i] / 20.0;
        EXPECT_NEAR(std::remainder(world, 1.5), 0.0, 0.051) << xs[i];
        if (i > 0) {
            EXPECT_NEAR(xs[i] - xs[i - 1], 30, 1);
        }
    }
    EXPECT_LE(xs.front(), -170);
    EXPECT_GE(xs.back(), 170);
}

TEST(Grid, AbsurdCamerasAndCoordinatesStayInRange) {
    // Under the sanitizers any int overflow here would fail the test.
    for (double far : {1e300, -1e300, 3e9}) {
        Drawing d(cmd::kViewSide, 0.5);
        d.rc.eye = {far, far, far};
        d.rc.DrawGrid(true, true);
        CKeldoPoly p;
        for (Vector3 v : {Vector3{-far, 0, 0}, {0, far, 0}, {0, 0, -far}})
            p.AddVertex(v);
        d.rc.DrawPolygonOutline(p, kRed);
        EXPECT_EQ(d.dc.fills.size(), 3u);
    }
}

CKeldoBrush& Box(CKeldoBrush& b) {
    GenerateBox(BoxValues{}, b);
    return b;
}

TEST(BrushDraw, PlacedCurrentAndSelected) {
    Drawing d(cmd::kViewTop, 1.0);
    d.rc.eye = {0, 0, 0};
    CKeldoBrush placed;
    Box(placed).colour = 0x123456;
    placed.Draw(d.rc);
    ASSERT_FALSE(d.dc.lines.empty());
    EXPECT_EQ(d.dc.pensSelected.front(), (Pen{0x123456, 1}));
    for (const auto& f : d.dc.fills)
        EXPECT_EQ(f.colour, 0x123456u);
    // The 128-unit box seen from above: its outline spans 64 pixels each way of the centre,
    // and every vertex gets a 4 x 4 marker.
    std::set<int> xs;
    for (const auto& l : d.dc.lines)
        xs.insert(l.to.x);
    EXPECT_EQ(xs, (std::set<int>{136, 264}));
    EXPECT_EQ(d.dc.fills.front().rect.Width(), 4);
    EXPECT_EQ(d.dc.pen, Pen{}) << "previous pen restored";

    RecordingDeviceContext current;
    d.rc.dc = &current;
    placed.Draw(d.rc, kCurrentBrushPen, kCurrentBrushMarker);
    EXPECT_EQ(current.pensSelected.front(), (Pen{kCurrentBrushPen, 1}));
    EXPECT_EQ(current.fills.front().colour, kCurrentBrushMarker);

    RecordingDeviceContext selected;
    d.rc.dc = &selected;
    placed.flags |= BRUSH_SELECTED;
    placed.Draw(d.rc, kCurrentBrushPen, kCurrentBrushMarker);
    EXPECT_EQ(selected.pensSelected.front(), (Pen{kSelectedColour, 2}));
    for (const auto& f : selected.fills)
        EXPECT_EQ(f.colour, kSelectedColour);

    RecordingDeviceContext hidden;
    d.rc.dc = &hidden;
    placed.flags = 0;
    placed.Draw(d.rc);
    EXPECT_TRUE(hidden.lines.empty());
    EXPECT_TRUE(hidden.pensSelected.empty());
}

TEST(OutlineDrawing, PerspectiveOutlinesAreClippedAtTheNearPlane) {
    Drawing d(cmd::kView3dWireframe);
    d.rc.eye = {0, 0, 0};
    d.rc.ComputeViewMatrix();
    CKeldoPoly near;
    for (Vector3 v : {Vector3{0, 0, 1}, {10, 0, 8}, {0, 10, 15.5}})
        near.AddVertex(v);
    d.rc.DrawPolygonOutline(near, kRed);
    EXPECT_TRUE(d.dc.lines.empty());
    EXPECT_TRUE(d.dc.fills.empty());

    CKeldoPoly cut;
    for (Vector3 v : {Vector3{0, 0, 0}, {16, 0, 32}, {-16, 0, 32}})
        cut.AddVertex(v);
    d.rc.DrawPolygonOutline(cut, kRed);
    EXPECT_EQ(d.dc.lines.size(), 4u); // a closed outline of four points
    ASSERT_EQ(d.dc.fills.size(), 4u); // markers at the two cut points too
    // The first cut point projects to (100, 150), give or take the rounding of the focal length.
    EXPECT_NEAR(d.dc.fills[0].rect.left, 98, 1);
    EXPECT_EQ(d.dc.fills[0].rect.top, 148);
    EXPECT_EQ(d.dc.fills[0].rect.Width(), 4);
    EXPECT_EQ(d.dc.lines.back().to, d.dc.position);
}

} // namespace
} // namespace keldo
