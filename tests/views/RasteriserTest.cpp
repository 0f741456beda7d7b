// SPDX-License-Identifier: GPL-2.0-or-later
#include "csg/BspTree.h"
#include "textures/Texture.h"
#include "views/RenderContext.h"

#include "support/Fakes.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>

namespace keldo {
namespace {

// The quad p0, p0 + u, p0 + u + v, p0 + v; its front faces along u x v.
CKeldoPoly Quad(Vector3 p0, Vector3 u, Vector3 v) {
    CKeldoPoly p;
    for (Vector3 q : {p0, p0 + u, p0 + u + v, p0 + v})
        p.AddVertex(q);
    return p;
}

// A world built by hand: each polygon a node, chained through front (a convex room seen from
// inside has every other face in front of each face).
struct World {
    CConstructiveBsp bsp;
    std::vector<BspNode*> nodes;

    BspNode* Add(const CKeldoPoly& poly, int colour, const CTexture* texture = nullptr) {
        BspNode* n = bsp.NewNode();
        n->SetPolygon(poly);
        n->poly.colour = colour;
        n->texSetup.SetTexture(texture);
        n->texSetup.SetupMapping(FaceTexture{}, n->plane);
        if (nodes.empty())
            bsp.root = n;
        else
            nodes.back()->front = n;
        bsp.Touch(); // the tree was changed by hand
        nodes.push_back(n);
        return n;
    }
    // The six inward faces of the cube of half size r about the origin, colours 1 to 6.
    void Room(double r, const CTexture* texture = nullptr) {
        const double d = 2 * r;
        Add(Quad({-r, -r, r}, {0, d, 0}, {d, 0, 0}), 1, texture);  // far wall, faces -Z
        Add(Quad({-r, -r, -r}, {d, 0, 0}, {0, d, 0}), 2, texture); // near wall, faces +Z
        Add(Quad({r, -r, -r}, {0, 0, d}, {0, d, 0}), 3, texture);  // right, faces -X
        Add(Quad({-r, -r, -r}, {0, d, 0}, {0, 0, d}), 4, texture); // left, faces +X
        Add(Quad({-r, r, -r}, {d, 0, 0}, {0, 0, d}), 5, texture);  // ceiling, faces -Y
        Add(Quad({-r, -r, -r}, {0, 0, d}, {d, 0, 0}), 6, texture); // floor, faces +Y
    }
};

std::array<PaletteEntry, 256> DistinctPalette() {
    std::array<PaletteEntry, 256> p{};
    for (int i = 0; i < 256; ++i)
        p[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), static_cast<uint8_t>((i * 37) & 255),
                0};
    return p;
}

struct View {
    test::RecordingDeviceContext dc;
    CRenderContext rc;
    View(int w = 160, int h = 120) {
        const auto palette = DistinctPalette();
        rc.SetViewport(0, w, 0, h, palette.data());
        rc.eye = {0, 0, 0};
        rc.dc = &dc;
        rc.ComputeViewMatrix();
    }
    uint8_t At(int x, int y) const { return rc.imagePixels[static_cast<size_t>(y) * rc.width + x]; }
    std::set<int> Colours() const { return {rc.imagePixels.begin(), rc.imagePixels.end()}; }
};

// The spans of every row are disjoint, inside the view, and add up to the row's count.
void ExpectSpansConsistent(const CRenderContext& rc) {
    std::vector<std::vector<std::pair<int, int>>> rows(static_cast<size_t>(rc.height));
    for (const Span& s : rc.spanPool) {
        ASSERT_GE(s.row, 0);
        ASSERT_LT(s.row, rc.height);
        EXPECT_LT(s.x0, s.x1);
        EXPECT_GE(s.x0, rc.viewLeft);
        EXPECT_LE(s.x1, rc.viewRight);
        rows[static_cast<size_t>(s.row)].push_back({s.x0, s.x1});
    }
    long long total = 0;
    for (int r = 0; r < rc.height; ++r) {
        auto& spans = rows[static_cast<size_t>(r)];
        std::sort(spans.begin(), spans.end());
        int covered = 0;
        for (size_t i = 0; i < spans.size(); ++i) {
            if (i > 0) {
                EXPECT_GE(spans[i].first, spans[i - 1].second) << "overlap in row " << r;
            }
            covered += spans[i].second - spans[i].first;
        }
        EXPECT_EQ(covered, rc.rowCovered[r]) << "row " << r;
        total += covered;
    }
    EXPECT_EQ(total, rc.coveredTotal);
}

TEST(Rasteriser, EmptyWorldDrawsIndexZero) {
    View v;
    CConstructiveBsp world;
    ASSERT_TRUE(v.rc.RenderWorld(world, false));
    EXPECT_EQ(v.Colours(), std::set<int>{0});
    ASSERT_EQ(v.dc.images.size(), 1u);
    EXPECT_EQ(v.dc.images[0].width, 160);
    EXPECT_EQ(v.dc.images[0].table[7], (DistinctPalette()[7]));
}

TEST(Rasteriser, RoomFillsEveryPixelExactlyOnce) {
    World w;
    w.Room(100);
    for (double yaw : {0.0, 700.0, 3000.0}) {
        View v(161, 97); // odd sizes: the image is 164 wide
        v.rc.yaw = yaw;
        v.rc.pitch = 500;
        v.rc.ComputeViewMatrix();
        ASSERT_TRUE(v.rc.RenderWorld(w.bsp, false));
        EXPECT_TRUE(v.rc.ScreenFull()) << yaw;
        ExpectSpansConsistent(v.rc);
        EXPECT_EQ(v.Colours().count(0), 0u) << "no pixel left unwritten, yaw " << yaw;
    }
    // From the middle of the room's back half, the far wall (colour 1) is in the centre, the
    // floor at the bottom, the ceiling at the top, the side walls left and right.
    View v;
    v.rc.eye = {0, 0, -60};
    v.rc.ComputeViewMatrix();
    ASSERT_TRUE(v.rc.RenderWorld(w.bsp, false));
    EXPECT_EQ(v.At(80, 60), 1);
    EXPECT_EQ(v.At(80, 119), 6);
    EXPECT_EQ(v.At(80, 0), 5);
    EXPECT_EQ(v.At(0, 60), 4);
    EXPECT_EQ(v.At(159, 60), 3);
}

TEST(Rasteriser, NearerPolygonsHideFartherOnesAndBackFacesDrawNothing) {
    World w;
    // A small square at depth 50 in front of a large one at depth 200, both facing the eye:
    // the large one lies behind the small one's plane.
    w.Add(Quad({-10, -10, 50}, {0, 20, 0}, {20, 0, 0}), 9);
    BspNode* large = w.bsp.NewNode();
    large->SetPolygon(Quad({-300, -300, 200}, {0, 600, 0}, {600, 0, 0}));
    large->poly.colour = 8;
    w.nodes[0]->back = large;
    w.bsp.Touch();
    View v;
    ASSERT_TRUE(v.rc.RenderWorld(w.bsp, false));
    EXPECT_EQ(v.At(80, 60), 9);
    EXPECT_EQ(v.At(10, 10), 8);
    ExpectSpansConsistent(v.rc);

    // Seen from behind: the BSP test skips it, and its screen winding gives no spans either.
    World back;
    back.Add(Quad({-300, -300, 200}, {600, 0, 0}, {0, 600, 0}), 8);
    View b;
    ASSERT_TRUE(b.rc.RenderWorld(back.bsp, false));
    EXPECT_EQ(b.Colours(), std::set<int>{0});
    ScreenPolygon s = b.rc.ClipAndProject(back.nodes[0]->poly);
    b.rc.ResetSpans();
    b.rc.ScanPolygon(s, nullptr);
    EXPECT_EQ(b.rc.spanCount, 0);

    // The eye on the node's plane: not drawn.
    World on;
    on.Add(Quad({-300, -300, 0}, {0, 600, 0}, {600, 0, 0}), 8);
    View o;
    ASSERT_TRUE(o.rc.RenderWorld(on.bsp, false));
    EXPECT_EQ(o.Colours(), std::set<int>{0});
}

TEST(Rasteriser, HugeFloorCrossingTheNearPlaneDrawsNoGarbage) {
    // A floor a million units across below the eye, looked at almost edge-on: its near-clipped
    // vertices project millions of pixels off screen.
    World w;
    w.Add(Quad({-1e6, -200, -1e6}, {0, 0, 2e6}, {2e6, 0, 0}), 7);
    for (double pitch : {0.0, -20.0, -300.0}) {
        for (double yaw : {0.0, 1000.0}) {
            View v(320, 240);
            v.rc.pitch = pitch;
            v.rc.yaw = yaw;
            v.rc.ComputeViewMatrix();
            ASSERT_TRUE(v.rc.RenderWorld(w.bsp, false));
            ExpectSpansConsistent(v.rc);
            // Below the horizon every row is floor from edge to edge, above it nothing.
            bool floorStarted = false;
            for (int y = 0; y < 240; ++y) {
                const int covered = v.rc.rowCovered[y];
                ASSERT_TRUE(covered == 0 || covered == v.rc.width) << "row " << y << " pitch " << pitch;
                if (covered)
                    floorStarted = true;
                else
                    ASSERT_FALSE(floorStarted) << "gap below the horizon at row " << y;
            }
            EXPECT_TRUE(floorStarted);
            EXPECT_EQ(v.At(160, 239), 7);
        }
    }
}

TEST(Rasteriser, SpanPoolAndEdgeTableGrow) {
    // 300 thin strips on a 2-row view need 600 spans, past the pool's 64 per row.
    World strips;
    for (int i = 0; i < 300; ++i) {
        const double x = -600 + 4 * i; // eye at depth 1000 with focal 602: about 2.4 pixels per unit
        strips.Add(Quad({x, -50, 1000}, {0, 100, 0}, {1.5, 0, 0}), 10 + i % 200);
    }
    // Strips do not overlap, so each is in front of the rest: a flat front chain is a valid tree.
    View wide(1204, 2);
    ASSERT_TRUE(wide.rc.RenderWorld(strips.bsp, false));
    EXPECT_GT(wide.rc.spanCount, 64 * 2);
    ExpectSpansConsistent(wide.rc);

    // A view taller than 2048 rows is filled to its last row (a room large enough that no
    // pixel's ray meets a wall nearer than the near plane).
    World w;
    w.Room(10000);
    View tall(40, 3000);
    ASSERT_TRUE(tall.rc.RenderWorld(w.bsp, false));
    EXPECT_TRUE(tall.rc.ScreenFull());
    EXPECT_EQ(tall.At(20, 2999), 6);
}

TEST(InsertSpan, KeepsExactlyTheUncoveredPixels) {
    // Random spans against a pixel oracle: each insertion adds exactly the pixels not yet covered.
    View v(100, 3);
    v.rc.ResetSpans();
    std::vector<std::vector<int>> owner(3, std::vector<int>(100, -1));
    unsigned seed = 12345;
    auto next = [&seed](int n) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 16) % static_cast<unsigned>(n));
    };
    for (int i = 0; i < 400; ++i) {
        const int row = next(3), a = next(120) - 10, b = next(120) - 10;
        const size_t before = v.rc.spanPool.size();
        v.rc.InsertSpan(row, a, b, i, nullptr);
        std::vector<int> expected(100, -1);
        for (int x = std::max(0, std::min(a, b)); x < std::min(100, std::max(a, b)); ++x)
            if (owner[row][x] < 0)
                expected[x] = owner[row][x] = i;
        std::vector<int> got(100, -1);
        for (size_t k = before; k < v.rc.spanPool.size(); ++k) {
            const Span& s = v.rc.spanPool[k];
            ASSERT_EQ(s.row, row);
            for (int x = s.x0; x < s.x1; ++x) {
                ASSERT_EQ(got[x], -1) << "pixel " << x << " given twice";
                got[x] = i;
            }
        }
        ASSERT_EQ(got, expected) << "insertion " << i << " [" << a << ", " << b << ") row " << row;
    }
    EXPECT_TRUE(v.rc.ScreenFull());
}

TEST(Rasteriser, ViewWithoutImageDrawsNothing) {
    CRenderContext rc;
    World w;
    w.Room(100);
    EXPECT_FALSE(rc.RenderWorld(w.bsp, true));
}

} // namespace
} // namespace keldo
