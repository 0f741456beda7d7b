// SPDX-License-Identifier: GPL-2.0-or-later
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

// The world coordinates (along the view's horizontal axis) of the vertical lines of a colour.
std::vector<double> WorldColumns(const Drawing& d, Colour c, double h) {
    std::vector<double> xs;
    for (int x : d.Verticals(c))
        xs.push_back(h + x / d.rc.drawZoom);
    return xs;
}

TEST(Grid, DrawsTheSnapGridDoubledOnlyWhileItsLinesWouldCrowd) {
    struct Case {
        double grid, zoom;
        double fine; // spacing of the lines drawn
    } cases[] = {
        {16, 0.5, 16},     // 8 pixels apart: the snap grid itself (it used to show 160)
        {16, 0.1, 128},    // 1.6 px: doubled to 12.8 px
        {64, 0.5, 64},     // 32 px
        {64, 0.1, 128},    // 6.4 px: doubled
        {1, 0.001, 8192},  // the smallest grid at the smallest zoom
        {24, 0.25, 48},    // a grid that is no power of two doubles to multiples of itself
    };
    for (const Case& c : cases) {
        Drawing d(cmd::kViewTop, c.zoom, c.grid);
        d.rc.eye = {c.fine * 3.5, 0, -500};
        d.rc.DrawGrid(true, true);
        const std::vector<double> fine = WorldColumns(d, kFineGridColour, d.rc.eye.x);
        ASSERT_GE(fine.size(), 2u) << c.grid << " at " << c.zoom;
        const double tolerance = 1 / c.zoom; // one pixel of truncation
        for (size_t i = 0; i < fine.size(); ++i) {
            EXPECT_NEAR(std::remainder(fine[i], c.fine), 0, tolerance) << c.grid << " at " << c.zoom;
            if (i > 0) {
                EXPECT_NEAR(fine[i] - fine[i - 1], c.fine, tolerance);
            }
        }
        // The lines reach both edges, and every eighth one is coarse.
        EXPECT_LE(d.Verticals(kFineGridColour).front(), -200 + c.fine * c.zoom);
        EXPECT_GE(d.Verticals(kFineGridColour).back(), 200 - c.fine * c.zoom);
        for (double x : WorldColumns(d, kCoarseGridColour, d.rc.eye.x))
            EXPECT_NEAR(std::remainder(x, 8 * c.fine), 0, tolerance) << c.grid << " at " << c.zoom;
    }
}

TEST(Grid, LinesSitOnTheSamePixelsAsSnappedGeometry) {
    // 402 pixels wide: the geometry's centre is 202 (the width rounds up to 404), and the grid
    // is drawn about that same pixel.
    Drawing d(cmd::kViewFront, 0.5, 16);
    d.rc.SetViewport(0, 402, 0, 300, nullptr);
    d.rc.eye = {37, 11, 0};
    d.rc.DrawGrid(true, false);
    const Point corner = d.rc.ProjectPoint({48, -32, 0});
    bool column = false, row = false;
    for (const auto& l : d.dc.lines) {
        EXPECT_EQ(l.origin, (Point{202, 150}));
        column |= l.from.x == l.to.x && l.from.x + l.origin.x == corner.x;
        row |= l.from.y == l.to.y && l.from.y + l.origin.y == corner.y;
    }
    EXPECT_TRUE(column);
    EXPECT_TRUE(row);
    EXPECT_EQ(d.dc.origin, (Point{0, 0})) << "origin restored";
    EXPECT_EQ(d.dc.pen, Pen{}) << "pen restored";
}

TEST(Grid, LabelsNameTheLinesInQuakeAxesAndTheLegendNamesTheAxes) {
    // 64 units at zoom 0.5: lines 32 pixels apart, labels on every other one (128 units).
    struct Case {
        int viewType;
        Vector3 eye;
        const char* top; // label of the vertical line right of the centre
        const char* left; // label of the horizontal line above the centre
        const char* legendRight;
        const char* legendUp;
    } cases[] = {
        {cmd::kViewTop, {100, 0, -500}, "128", "-384", "X", "Y"},
        {cmd::kViewSide, {0, 40, 300}, "384", "128", "Y", "Z"},
        {cmd::kViewFront, {-300, -200, 0}, "-256", "-128", "X", "Z"},
    };
    for (const Case& c : cases) {
        Drawing d(c.viewType, 0.5, 64);
        d.rc.eye = c.eye;
        d.rc.DrawGridLabels(true, true);
        std::string topRight, leftAbove;
        for (const auto& l : d.dc.labels) {
            EXPECT_EQ(l.colour, kGridLabelColour);
            const Point at{l.at.x + l.origin.x, l.at.y + l.origin.y};
            if (at.y == 2 && at.x > 200 && topRight.empty())
                topRight = l.text;
            if (at.x == 2 && at.y + 10 < 150 && leftAbove.empty())
                leftAbove = l.text; // drawn bottom to top: the first above the centre is the nearest
        }
        EXPECT_EQ(topRight, c.top) << c.viewType;
        EXPECT_EQ(leftAbove, c.left) << c.viewType;
        d.dc.labels.clear();
        d.rc.DrawAxisLegend();
        ASSERT_EQ(d.dc.labels.size(), 2u);
        EXPECT_EQ(d.dc.labels[0].text, c.legendRight);
        EXPECT_EQ(d.dc.labels[1].text, c.legendUp);
    }
    // The perspective views have no grid to label.
    Drawing p(cmd::kViewTexture, 0.5, 64);
    p.rc.DrawGridLabels(true, true);
    p.rc.DrawAxisLegend();
    EXPECT_TRUE(p.dc.labels.empty());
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
