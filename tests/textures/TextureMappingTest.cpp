// SPDX-License-Identifier: GPL-2.0-or-later
// The texture mapping against the game compiler's rules, written out independently in
// support/CompilerTextures.h.

#include "textures/TextureMapping.h"
#include "textures/Texture.h"
#include "textures/TextureSetup.h"

#include "support/CompilerTextures.h"

#include <cmath>
#include <limits>
#include <numbers>

#include <gtest/gtest.h>

namespace keldo {
namespace {

using test::CompilerTexinfo;
using Q = test::QVec;

// Holds the editor's texture mapping and the rasteriser's steps to the compiler's results. Faces
// pairs each editor face with a texinfo worked out from the same numbers by the support code, and
// the tests compare the texels both give at points on the face's plane. The remaining tests cover
// input that has no usable axes, scale or plane, and the perspective gradients of TextureSetup.
Vector3 Normalized(const Vector3& v) {
    return v / Length(v);
}

// The editor has Y up and Quake has Z up, so y and z change places, and the same swap leads back.
// It also turns the handedness round: a cross product of swapped vectors comes out with the
// opposite sign.
Q ToQuake(const Vector3& v) {
    return {v.x, v.z, v.y};
}

// Takes points in the editor's axes and converts them itself, so a test can pass the same point to
// this and to a TexelMapping.
struct Expected {
    CompilerTexinfo tx;
    double S(const Vector3& p) const { return tx.S(ToQuake(p)); }
    double T(const Vector3& p) const { return tx.T(ToQuake(p)); }
};

// Points spread over a plane through p with unit normal n.
std::array<Vector3, 4> PointsOn(const Vector3& p, const Vector3& n) {
    // The cross product with X vanishes for a normal along X, so Y takes over once n.x reaches 0.9
    // either way. With n and a being unit vectors at right angles, b needs no normalising.
    const Vector3 a = Normalized(Cross(n, std::fabs(n.x) < 0.9 ? Vector3{1, 0, 0} : Vector3{0, 1, 0}));
    const Vector3 b = Cross(n, a);
    return {p, p + a * 300.0, p + b * -170.0, p + a * -41.5 + b * 999.0};
}

struct Face {
    const char* what;
    Vector3 normal; // editor axes
    FaceTexture texture;
    Expected expected;
};

std::vector<Face> Faces() {
    std::vector<Face> faces;
    // One set of numbers feeds both the editor's texture and the compiler's texinfo, so a
    // difference can only come from how they are mapped.
    auto standard = [&](const char* what, Vector3 n, double xo, double yo, double r, double xs, double ys) {
        n = Normalized(n);
        faces.push_back(
            {what, n, FaceTexture{xo, yo, r, xs, ys}, {test::QuakeEdTexinfo(ToQuake(n), xo, yo, r, xs, ys)}});
    };
    standard("floor", {0, 1, 0}, 0, 0, 0, 1, 1);
    standard("ceiling, offsets", {0, -1, 0}, 16.5, -7.25, 0, 1, 1);
    standard("west wall turned 30", {1, 0, 0}, 3, 4, 30, 1, 1);
    standard("south wall turned -270, scaled", {0, 0, 1}, 0, 0, -270, 0.5, 2);
    standard("north wall mirrored", {0, 0, -1}, 8, 0, 45.5, -1, 1);
    standard("slanted roof", {0.0, 0.848, 0.53}, 12, 40, 15, 0.75, 1.25);
    standard("slanted, mostly east", {-0.9, 0.3, 0.2}, -3, 2, 200, 2, 2);
    // After normalising, x and y are both about 0.707, so this face settles which axis wins a tie.
    standard("45 degrees: the floor before the west wall", {1, 1, 0}, 0, 0, 0, 1, 1);
    standard("zero scales count as 1", {0.2, -0.7, 0.6}, 5, 6, 10, 0, 0);

    auto valve = [&](const char* what, Vector3 n, Q u, double uo, Q v, double vo, double r, double xs,
                     double ys) {
        n = Normalized(n);
        FaceTexture t{uo, vo, r, xs, ys};
        t.form = TextureForm::Valve220;
        // The axes are given in Quake's order and swapped into the editor's, as ToQuake does the
        // other way. The rotation r goes into the texture but not into the expected texinfo: in
        // the Valve form it must not turn the axes, as the face with 37 degrees checks.
        t.uAxis = {u[0], u[2], u[1]};
        t.vAxis = {v[0], v[2], v[1]};
        faces.push_back({what, n, t, {test::Valve220Texinfo(u, uo, v, vo, xs, ys)}});
    };
    valve("valve floor", {0, 1, 0}, {1, 0, 0}, 0, {0, -1, 0}, 0, 0, 1, 1);
    valve("valve slanted, own axes", {0.3, 0.8, -0.52}, {0.8, 0.6, 0}, 13.5, {0, 0.6, -0.8}, -2, 37, 0.5,
          1.5);
    // In Quake's axes this normal is (0, 1, 0), and u and v have no y part. They are not at right
    // angles, though (u . v = -0.8), so the mapping is skewed.
    valve("valve axes not in the plane", {0, 0, 1}, {0.6, 0, 0.8}, 0, {0, 0, -1}, 64, 0, 1, 1);
    return faces;
}

TEST(TextureMapping, EveryFaceMapsAsTheCompilerMapsIt) {
    for (const Face& f : Faces()) {
        const TexelMapping m = FaceTexelMapping(f.texture, f.normal);
        for (const Vector3& p : PointsOn(Vector3{37, -250, 1400}, f.normal)) {
            EXPECT_NEAR(m.S(p), f.expected.S(p), 1e-9) << f.what;
            EXPECT_NEAR(m.T(p), f.expected.T(p), 1e-9) << f.what;
        }
    }
}

TEST(TextureMapping, ValveFormOfAStandardFaceMapsTheSame) {
    for (const Face& f : Faces()) {
        // The normal is needed because a standard face's axes follow from it. Faces already in the
        // Valve form go through as well and must keep their mapping.
        const FaceTexture v = AsValve220(f.texture, f.normal);
        EXPECT_TRUE(v.IsValve()) << f.what;
        const TexelMapping a = FaceTexelMapping(f.texture, f.normal), b = FaceTexelMapping(v, f.normal);
        for (const Vector3& p : PointsOn(Vector3{-900, 64, 12}, f.normal)) {
            EXPECT_NEAR(a.S(p), b.S(p), 1e-9) << f.what;
            EXPECT_NEAR(a.T(p), b.T(p), 1e-9) << f.what;
        }
    }
}

TEST(TextureMapping, DegenerateValveAxesFallBackToTheStandardForm) {
    const Vector3 n{0, 1, 0};
    FaceTexture standard{8, 4, 30, 2, 0.5};
    const TexelMapping expected = FaceTexelMapping(standard, n);
    struct Case {
        const char* what;
        Vector3 u, v;
    };
    // None of these pairs can give every point of the face its own texel. In the last one the axes
    // are at right angles, but u runs along the floor's normal, so s would be constant over the
    // face. The offsets, rotation and scales must still apply in the fallback.
    for (const Case& c :
         {Case{"zero length", {0, 0, 0}, {1, 0, 0}}, Case{"parallel to each other", {1, 0, 0}, {-2, 0, 0}},
          Case{"along the normal", {0, 1, 0}, {0, 0, 1}}}) {
        FaceTexture t = standard;
        t.form = TextureForm::Valve220;
        t.uAxis = c.u;
        t.vAxis = c.v;
        const TexelMapping m = FaceTexelMapping(t, n);
        const Vector3 p{10, 0, -20};
        EXPECT_NEAR(m.S(p), expected.S(p), 1e-12) << c.what;
        EXPECT_NEAR(m.T(p), expected.T(p), 1e-12) << c.what;
    }
    // Numbers no file can bring in still give a finite mapping.
    FaceTexture wild{0, 0, std::numeric_limits<double>::infinity(), 1e-320, 1};
    const TexelMapping m = FaceTexelMapping(wild, n);
    EXPECT_TRUE(std::isfinite(m.S({5, 0, 5})) && std::isfinite(m.T({5, 0, 5})));
}

// The rasteriser's form: a point origin + s sAxis + t tAxis shows texel (s + sOffset / 65536,
// t + tOffset / 65536), which must be the compiler's texel there (within a repeat of the texture).
TEST(TextureSetup, RasteriserStepsReachTheCompilersTexels) {
    CTexture tex;
    tex.width = 64;
    tex.height = 32;
    for (const Face& f : Faces()) {
        // A point p is on the plane when n . p + d = 0, so this d puts the plane through (37,
        // -250, 1400).
        const Plane plane{f.normal, -Dot(f.normal, Vector3{37, -250, 1400})};
        TextureSetup st;
        st.SetTexture(&tex);
        st.SetupMapping(f.texture, plane);
        EXPECT_NEAR(plane.Distance(st.origin), 0.0, 1e-9) << f.what;
        for (double s : {0.0, 3.0, -41.25}) {
            for (double t : {0.0, 17.5, -300.0}) {
                const Vector3 p = st.origin + st.sAxis * s + st.tAxis * t;
                const double ds = s + st.sOffset / 65536.0 - f.expected.S(p);
                const double dt = t + st.tOffset / 65536.0 - f.expected.T(p);
                // The remainder is the signed distance to the nearest multiple of 64, so
                // differences of 64 and of -0.00001 both count as nearly 0. The tolerance leaves
                // room for offsets held in steps of 1/65536, about 0.000015 of a texel.
                EXPECT_NEAR(std::remainder(ds, 64.0), 0.0, 1e-4) << f.what;
                EXPECT_NEAR(std::remainder(dt, 32.0), 0.0, 1e-4) << f.what;
            }
        }
    }
}

TEST(TextureSetup, GradientsGiveTheTexelWhereThePixelRayMeetsThePlane) {
    // Eye at the origin looking along +Z at a floor 64 below; focal length 200.
    TextureSetup t;
    // The plane is y + 64 = 0, which puts the floor at y = -64.
    t.SetupMapping(FaceTexture{}, Plane{{0, 1, 0}, 64});
    Matrix4 view;
    t.PrepareFrame(view, 200, -200, 1);
    // Pixel (100, 50) from the centre: ray (0.5, -0.25, 1) meets the floor at (128, -64, 256).
    const double dx = 100, dy = 50;
    // U, V and W change linearly across the screen while s and t do not, so the texel comes from
    // dividing by W at the pixel.
    const double U = t.uBase + t.uPerX * dx + t.uPerY * dy;
    const double V = t.vBase + t.vPerX * dx + t.vPerY * dy;
    const double W = t.wBase + t.wPerX * dx + t.wPerY * dy;
    EXPECT_NEAR(-U / W, 128, 1e-9); // s = x
    EXPECT_NEAR(V / W, -256, 1e-9); // t = -z
    EXPECT_EQ(t.depth0, 0);         // the plane's origin point is level with the eye
    EXPECT_EQ(t.depthT, -65536);    // one t step is one unit nearer

    // The same frame number does not recompute.
    view.Translate(0, 10, 0);
    // After moving the view a caller must pass a new frame number. Recomputing here would put the
    // floor 54 or 74 units from the eye, and s at 108 or 148 instead of 128.
    t.PrepareFrame(view, 200, -200, 1);
    EXPECT_NEAR(-(t.uBase + t.uPerX * dx + t.uPerY * dy) / (t.wBase + t.wPerX * dx + t.wPerY * dy), 128,
                1e-9);
}

TEST(TextureSetup, PolygonWithoutAPlaneStillGetsAFiniteMapping) {
    TextureSetup t;
    // With no direction to normalise, dividing by a zero length would give NaN, which would spread
    // into the axes and the origin.
    t.SetupMapping(FaceTexture{}, Plane{});
    for (double v : {t.sAxis.x, t.sAxis.y, t.sAxis.z, t.tAxis.x, t.tAxis.y, t.tAxis.z, t.origin.x})
        EXPECT_TRUE(std::isfinite(v));
}

} // namespace
} // namespace keldo
