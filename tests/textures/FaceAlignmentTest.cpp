// SPDX-License-Identifier: GPL-2.0-or-later
#include "textures/FaceAlignment.h"

#include "textures/TextureMapping.h"

#include <gtest/gtest.h>

namespace keldo {
namespace {

// Checks fitting, aligning and resetting a face's texture by measuring the result. The tests copy
// a face's texture, change the copy, and read back the texels that the polygon covers or its
// mapping at the corners. Faces supplies three polygons, each in the standard and the Valve form,
// so both forms have to meet the same expectations.
CKeldoPoly Quad(std::initializer_list<Vector3> corners) {
    CKeldoPoly p;
    for (const Vector3& v : corners)
        p.AddVertex(v);
    return p;
}

// The faces every operation is checked on: a floor, a wall, a slope, in both forms, turned and
// scaled and offset to begin with.
struct Face {
    const char* what;
    CKeldoPoly poly;
    FaceTexture texture;
};

std::vector<Face> Faces() {
    FaceTexture turned;
    turned.rotation = 30;
    turned.xScale = 0.5;
    turned.yScale = -2; // mirrored
    turned.xOffset = 7.25;
    turned.yOffset = -3.5;
    FaceTexture valve = turned;
    valve.form = TextureForm::Valve220;
    valve.uAxis = {0.8, 0, 0.6};
    // On the floor this axis runs along the normal, so taken literally t would be the same at
    // every corner and could not be fitted. TextureMappingTest expects such axes to fall back to
    // the standard mapping, and "floor valve" covers that case here.
    valve.vAxis = {0, -1, 0};
    // Counter-clockwise seen from above (+Y) and from -Z.
    const CKeldoPoly floor = Quad({{0, 0, 0}, {0, 0, 96}, {160, 0, 96}, {160, 0, 0}});
    const CKeldoPoly wall = Quad({{0, 0, 0}, {128, 0, 0}, {128, 72, 0}, {0, 72, 0}});
    const CKeldoPoly slope = Quad({{0, 0, 0}, {0, 50, 100}, {120, 50, 100}, {120, 0, 0}});
    return {{"floor", floor, turned}, {"wall", wall, turned},  {"slope", slope, turned},
            {"floor valve", floor, valve}, {"wall valve", wall, valve}, {"slope valve", slope, valve}};
}

constexpr double kTexel = 0.01;

TEST(FaceAlignment, FitMapsTheFaceOntoTheTextureNTimes) {
    for (const Face& f : Faces())
        for (const auto& [n, m] : {std::pair{1.0, 1.0}, std::pair{3.0, 0.5}}) {
            FaceTexture t = f.texture;
            FitTexture(t, f.poly, 64, 32, n, m);
            const TexelRange r = FaceTexelRange(t, f.poly);
            EXPECT_NEAR(r.sMin, 0, kTexel) << f.what << n;
            EXPECT_NEAR(r.sMax, 64 * n, kTexel) << f.what << n;
            EXPECT_NEAR(r.tMin, 0, kTexel) << f.what << n;
            EXPECT_NEAR(r.tMax, 32 * m, kTexel) << f.what << n;
            EXPECT_EQ(t.rotation, f.texture.rotation);
            EXPECT_EQ(t.form, f.texture.form);
            // The scale starts at -2, so a fit that took only the size from the span would lose
            // the sign.
            EXPECT_LT(t.yScale, 0) << "a mirrored texture stays mirrored";
        }
}

TEST(FaceAlignment, AlignPutsTheEdgeOfTheFaceAtTheEdgeOfTheTexture) {
    for (const Face& f : Faces()) {
        const TexelRange before = FaceTexelRange(f.texture, f.poly);
        const struct {
            AlignEdge edge;
            // A pointer to member lets one loop check a different end of the range for each edge.
            // Left and Top go to 0, Right and Bottom to the texture's width of 64 and height of
            // 32.
            double TexelRange::*field;
            double expected;
        } cases[] = {
            {AlignEdge::Left, &TexelRange::sMin, 0},  {AlignEdge::Right, &TexelRange::sMax, 64},
            {AlignEdge::Top, &TexelRange::tMin, 0},   {AlignEdge::Bottom, &TexelRange::tMax, 32},
        };
        for (const auto& c : cases) {
            FaceTexture t = f.texture;
            AlignTexture(t, f.poly, 64, 32, c.edge);
            const TexelRange r = FaceTexelRange(t, f.poly);
            EXPECT_NEAR(r.*c.field, c.expected, kTexel) << f.what << static_cast<int>(c.edge);
            // Only the offsets moved: the spans are the same.
            EXPECT_NEAR(r.sMax - r.sMin, before.sMax - before.sMin, kTexel);
            EXPECT_NEAR(r.tMax - r.tMin, before.tMax - before.tMin, kTexel);
            EXPECT_EQ(t.xScale, f.texture.xScale);
        }
        FaceTexture centred = f.texture;
        // Centring has no single edge to check, so the middle of the range is compared with half
        // the texture, (32, 16).
        AlignTexture(centred, f.poly, 64, 32, AlignEdge::Centre);
        const TexelRange r = FaceTexelRange(centred, f.poly);
        EXPECT_NEAR((r.sMin + r.sMax) / 2, 32, kTexel) << f.what;
        EXPECT_NEAR((r.tMin + r.tMax) / 2, 16, kTexel) << f.what;
    }
}

TEST(FaceAlignment, ResetGivesTheAxialMappingAndKeepsTheForm) {
    for (const Face& f : Faces()) {
        FaceTexture t = f.texture;
        t.name = TextureName("brick");
        ResetAlignment(t, f.poly);
        EXPECT_EQ(t.name.str(), "brick");
        EXPECT_EQ(t.form, f.texture.form) << f.what;
        EXPECT_EQ(t.xOffset, 0);
        EXPECT_EQ(t.rotation, 0);
        EXPECT_EQ(t.xScale, 1);
        // Whichever form, the face maps as a plain standard face would.
        FaceTexture plain;
        const Vector3 n = PolygonNormal(f.poly);
        // The two textures may differ in form, so equal fields would prove nothing; what must
        // agree is the texel at each corner.
        const TexelMapping a = FaceTexelMapping(t, n), b = FaceTexelMapping(plain, n);
        for (int i = 0; i < f.poly.vertexCount; ++i) {
            EXPECT_NEAR(a.S(f.poly.vertices[i]), b.S(f.poly.vertices[i]), 1e-9) << f.what;
            EXPECT_NEAR(a.T(f.poly.vertices[i]), b.T(f.poly.vertices[i]), 1e-9) << f.what;
        }
    }
}

TEST(FaceAlignment, FractionsAreKept) {
    const Face f = Faces()[0];
    FaceTexture t = f.texture;
    AlignTexture(t, f.poly, 64, 32, AlignEdge::Centre);
    FitTexture(t, f.poly, 64, 32, 1.5, 1);
    // The fitted scale must not be rounded to a whole number, or the face would no longer end at
    // 64 * 1.5 = 96 texels.
    EXPECT_NE(t.xScale, std::round(t.xScale));
    EXPECT_NEAR(FaceTexelRange(t, f.poly).sMax, 96, kTexel);
}

} // namespace
} // namespace keldo
