// SPDX-License-Identifier: GPL-2.0-or-later
#include "document/CommandIds.h"
#include "views/ViewState.h"

#include <cmath>
#include <gtest/gtest.h>

namespace keldo {
namespace {

// A context sized like a 400 x 300 view, drawing as the given type.
CRenderContext Sized(int type, double zoom = 0.1) {
    CRenderContext rc;
    rc.SetViewport(0, 400, 0, 300, nullptr);
    rc.drawType = type;
    rc.drawZoom = zoom;
    rc.ComputeViewMatrix();
    return rc;
}

CKeldoPoly Poly(std::initializer_list<Vector3> vs) {
    CKeldoPoly p;
    for (const Vector3& v : vs)
        p.AddVertex(v);
    return p;
}

TEST(ViewState, NewViewIsSolidWithDefaultCamera) {
    ViewState v;
    EXPECT_EQ(v.viewType, cmd::kViewSolid);
    EXPECT_STREQ(v.Title(), "-Solid Gons-");
    EXPECT_EQ(v.zoom, 0.1);
    EXPECT_EQ(v.axisMask, 7);
    EXPECT_EQ(v.renderer.eye, (Vector3{0, 0, -500}));
    const std::pair<int, const char*> titles[] = {{cmd::kView3dWireframe, "-3D Wireframe-"},
                                                  {cmd::kViewSolid, "-Solid Gons-"},
                                                  {cmd::kViewTop, "-Top View-"},
                                                  {cmd::kViewSide, "-Side View-"},
                                                  {cmd::kViewFront, "-Front View-"},
                                                  {cmd::kViewTexture, "-Texture View-"}};
    for (const auto& [id, title] : titles)
        EXPECT_STREQ(FrameTitle(id), title);
}

TEST(Viewport, WidthRoundsUpToWholeWords) {
    CRenderContext rc;
    rc.SetViewport(0, 401, 0, 300, nullptr);
    EXPECT_EQ(rc.viewRight, 404);
    EXPECT_EQ(rc.width, 404);
    EXPECT_EQ(rc.centreX, 202);
    EXPECT_EQ(rc.centreY, 150);
    EXPECT_NEAR(rc.focalX, 202, 1e-9);
    EXPECT_NEAR(rc.focalY, -202, 1e-9);
    EXPECT_TRUE(rc.imageReady);
    EXPECT_EQ(rc.imagePixels.size(), 404u * 300u);

    // An empty area keeps the previous image.
    rc.SetViewport(0, 0, 0, 0, nullptr);
    EXPECT_EQ(rc.width, 0);
    EXPECT_EQ(rc.imagePixels.size(), 404u * 300u);
}

TEST(Projection, PlanViewsAndTheirInverse) {
    CRenderContext top = Sized(cmd::kViewTop);
    // Eye (0, 0, -500), zoom 0.1: 100 units right is 10 pixels right; +100 in z is 10 pixels up.
    EXPECT_EQ(top.ProjectPoint({100, 0, -500}), (Point{210, 150}));
    EXPECT_EQ(top.ProjectPoint({0, 0, -400}), (Point{200, 140}));
    // The product is truncated before the centre is added.
    EXPECT_EQ(top.ProjectPoint({-5, 0, -500}), (Point{200, 150}));
    EXPECT_EQ(top.ScreenToWorld(200, 150), (Vector3{0, 0, -500}));
    EXPECT_EQ(top.ScreenToWorld(210, 140), (Vector3{100, 0, -400}));

    CRenderContext side = Sized(cmd::kViewSide);
    side.eye = {7, 30, -500};
    EXPECT_EQ(side.ScreenToWorld(200, 150), (Vector3{0, 30, -500}));
    EXPECT_EQ(side.ProjectPoint({999, 40, -400}), (Point{210, 149}));

    CRenderContext front = Sized(cmd::kViewFront);
    EXPECT_EQ(front.ProjectPoint({100, 100, 12345}), (Point{210, 140}));
    EXPECT_EQ(front.ScreenToWorld(210, 140), (Vector3{100, 100, 0}));

    EXPECT_EQ(Sized(cmd::kViewSolid).ScreenToWorld(10, 10), (Vector3{0, 0, 0}));
}

TEST(Projection, PerspectiveThroughTheCamera) {
    CRenderContext rc = Sized(cmd::kViewSolid);
    rc.eye = {0, 0, 0};
    rc.ComputeViewMatrix();
    // focal 200: (100, 50, 200) is half a focal length right and a quarter up.
    EXPECT_EQ(rc.ProjectPoint({100, 50, 200}), (Point{300, 100}));
    // At the eye's depth, or behind it: off the top-left corner.
    EXPECT_EQ(rc.ProjectPoint({100, 50, 0}), (Point{-32, -32}));
    EXPECT_EQ(rc.ProjectPoint({0, 0, -10}), (Point{-32, -32}));

    // Yaw 2048 (a quarter turn): forward is (-sin, 0, cos) = -X.
    rc.yaw = 2048;
    rc.ComputeViewMatrix();
    EXPECT_EQ(rc.ProjectPoint({300, 0, 0}), (Point{-32, -32}));
    const auto q = rc.PerspectivePoint({-300, 0, 0.0001});
    EXPECT_NEAR(q[0], 200, 1e-3);
    EXPECT_NEAR(q[1], 150, 1e-3);
}

TEST(Projection, NearPlaneClip) {
    CRenderContext rc = Sized(cmd::kViewSolid);
    rc.eye = {0, 0, 0};
    rc.ComputeViewMatrix();
    // Wholly nearer than 16: nothing.
    EXPECT_EQ(rc.ClipAndProject(Poly({{0, 0, 1}, {10, 0, 15.9}, {0, 10, 15}})).vertexCount, 0);
    // A vertex exactly at 16 is projected like any vertex in front.
    const ScreenPolygon at16 = rc.ClipAndProject(Poly({{16, 0, 16}, {0, 16, 16}, {0, 0, 32}}));
    ASSERT_EQ(at16.vertexCount, 3);
    EXPECT_NEAR(at16.vertices[0].x, 400, 1e-9);
    EXPECT_NEAR(at16.vertices[1].y, -50, 1e-9);
    // One vertex behind gives the two crossings of its edges, in winding order.
    const ScreenPolygon cut = rc.ClipAndProject(Poly({{0, 0, 0}, {16, 0, 32}, {-16, 0, 32}}));
    ASSERT_EQ(cut.vertexCount, 4);
    EXPECT_NEAR(cut.vertices[0].x, 200 - 8 * 200.0 / 16, 1e-9); // towards the previous vertex (-16, 0, 32)
    EXPECT_NEAR(cut.vertices[1].x, 200 + 8 * 200.0 / 16, 1e-9); // towards the next vertex (16, 0, 32)
    EXPECT_EQ(cut.vertices[0].z, 16.0);
    EXPECT_NEAR(cut.vertices[2].x, 300, 1e-9);
}

TEST(Projection, ThirtyTwoVertexPolygonCutByTheNearPlaneKeepsAllThirtyThree) {
    CRenderContext rc = Sized(cmd::kViewSolid);
    rc.eye = {0, 0, 0};
    rc.ComputeViewMatrix();
    // A 32-gon in the plane y = 0 around (0, 0, 115) of radius 100: only the vertex at z = 15 is
    // nearer than 16 (its neighbours stand at 16.9).
    CKeldoPoly p;
    for (int i = 0; i < 32; ++i) {
        const double a = -std::numbers::pi / 2 + 2 * std::numbers::pi * i / 32;
        p.AddVertex({100 * std::cos(a), 0, 115 + 100 * std::sin(a)});
    }
    const ScreenPolygon s = rc.ClipAndProject(p);
    ASSERT_EQ(s.vertexCount, 33);
    EXPECT_EQ(s.vertices[0].z, 16.0);
    EXPECT_EQ(s.vertices[1].z, 16.0);
    for (int i = 2; i < 33; ++i)
        EXPECT_GT(s.vertices[i].z, 16.0) << i;
}

TEST(Camera, TurnMoveAndPan) {
    CRenderContext rc;
    rc.TurnCamera(10, 3000, 9000);
    EXPECT_EQ(rc.yaw, 10);
    EXPECT_EQ(rc.pitch, 2048);
    EXPECT_EQ(rc.roll, 9000);
    rc.TurnCamera(0, -5000, 0);
    EXPECT_EQ(rc.pitch, -2048);

    CRenderContext m;
    m.eye = {0, 0, 0};
    m.MoveCamera(0, 0, 10); // forward along +Z
    EXPECT_NEAR(m.eye.z, 40, 1e-9);
    m.MoveCamera(0, 2, 0);
    EXPECT_NEAR(m.eye.y, 8, 1e-9);
    m.MoveCamera(1, 0, 0); // a positive a moves left, to -X when facing +Z
    EXPECT_NEAR(m.eye.x, -4, 1e-9);
    EXPECT_NEAR(m.eye.z, 40, 1e-9);
    m.PanCamera(1, 2, 3);
    EXPECT_NEAR(m.eye.x, -2, 1e-9);
    EXPECT_NEAR(m.eye.y, 12, 1e-9);
    EXPECT_NEAR(m.eye.z, 46, 1e-9);
}

} // namespace
} // namespace keldo
