// SPDX-License-Identifier: GPL-2.0-or-later
#include "BrushTestSupport.h"

#include "brushes/PrimitiveValues.h"
#include "geometry/Angle.h"
#include "support/Fakes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <optional>

namespace keldo {
namespace {

using test::FacesPointOut;
using test::Near;

// Generates boxes, spheroids, cylinders and staircases into brushes and checks their polygon
// order, vertices, normals and volume. A generator takes a values struct and replaces the brush's
// polygons while keeping its name and transform; settings it cannot build leave the old polygons
// in place. The helpers test finiteness, outward facing and enclosed volume, and Dress with
// ExpectDressKept shows what survives. The spheroid command is run with scripted dialog answers,
// because it repeats the dialog until the band counts fit or the user cancels.
Vector3 NormalOf(const CKeldoPoly& p) {
    return ComputePlane(p).normal;
}

// Rejects infinities as well as NaN. It suits flattened shapes, whose polygons may have no plane
// for FacesPointOut to test.
bool AllFinite(const CKeldoBrush& b) {
    for (int i = 0; i < b.polyCount; ++i)
        for (int v = 0; v < b.polys[i].vertexCount; ++v) {
            const Vector3& p = b.polys[i].vertices[v];
            if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
                return false;
        }
    return true;
}

// Signed volume enclosed by the polygons: positive when the surface is closed and faces out.
double SignedVolume(const CKeldoBrush& b) {
    // Each polygon is split into a fan from vertex 0, and each triangle forms a tetrahedron with
    // the origin. The triple product is six times its signed volume, hence the division at the
    // end. Inner shells face the other way and subtract themselves.
    double six = 0;
    for (int i = 0; i < b.polyCount; ++i) {
        const CKeldoPoly& p = b.polys[i];
        for (int k = 1; k + 1 < p.vertexCount; ++k)
            six += Dot(p.vertices[0], Cross(p.vertices[k], p.vertices[k + 1]));
    }
    return six / 6;
}

// A brush that has been placed, named and given a texture, to show what generators keep.
void Dress(CKeldoBrush& b) {
    b.name = "sky4";
    b.rotation[0] = b.liveRotation[0] = {2048, 0, 0};
    b.placement.Translate(500, 0, 0);
}

void ExpectDressKept(const CKeldoBrush& b) {
    EXPECT_EQ(b.name, "sky4");
    EXPECT_EQ(b.rotation[0], Vector3(2048, 0, 0));
    // m[0][3] is the x translation, so this is the 500 that Dress moved the brush by.
    EXPECT_EQ(b.placement.m[0][3], 500);
}

TEST(PrimitiveValues, DefaultsRestoreEveryField) {
    // The starting numbers all differ from the defaults, so a field that SetDefaults forgets shows
    // up in the comparison.
    BoxValues box{1, 2, 3, 4, 5, 6, true};
    box.SetDefaults();
    EXPECT_EQ(box, (BoxValues{128, 128, 128, 128, 128, 16, false}));

    SpheroidValues sph{1, 2, 3, 50, 60, 7, 1};
    sph.SetDefaults();
    EXPECT_EQ(sph, (SpheroidValues{256, 256, 256, 8, 4, 16, 0}));

    CylinderValues cyl{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 2};
    cyl.SetDefaults();
    EXPECT_EQ(cyl, (CylinderValues{128, 128, 0, 0, 128, 128, 0, 0, 512, 6, 16, 0}));

    EXPECT_EQ(StaircaseValues{}, (StaircaseValues{128, 64, 128, 8, false}));
}

// ---- box

TEST(BoxPrimitive, DefaultsMakeACubeWithFacesInTheirOrder) {
    CKeldoBrush b;
    GenerateBox(BoxValues{}, b);
    ASSERT_EQ(b.polyCount, 6);
    // Polygon order is part of the contract: top, bottom, +Z, -Z, -X, +X. Other tests index
    // polygons by it.
    const Vector3 normals[6] = {{0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}, {-1, 0, 0}, {1, 0, 0}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(b.polys[i].vertexCount, 4);
        EXPECT_TRUE(Near(NormalOf(b.polys[i]), normals[i])) << i;
        for (int v = 0; v < 4; ++v)
            for (double c : {b.polys[i].vertices[v].x, b.polys[i].vertices[v].y, b.polys[i].vertices[v].z})
                EXPECT_EQ(std::fabs(c), 64);
    }
    EXPECT_EQ(b.polys[0].vertices[0], Vector3(-64, 64, -64));
    EXPECT_EQ(b.polys[1].vertices[1], Vector3(64, -64, -64));
    EXPECT_DOUBLE_EQ(SignedVolume(b), 128.0 * 128 * 128);
}

TEST(BoxPrimitive, HollowAddsAnInnerShellFacingTheCavity) {
    CKeldoBrush b;
    BoxValues v;
    v.hollow = true;
    GenerateBox(v, b);
    ASSERT_EQ(b.polyCount, 12);
    EXPECT_TRUE(Near(NormalOf(b.polys[6]), {0, -1, 0}));
    // The inner half size is 64 - 16 = 48. Reversed winding makes the shell face the cavity, so
    // the corner that polygon 0 lists first comes last here.
    EXPECT_EQ(b.polys[6].vertices[3], Vector3(-48, 48, -48));
    EXPECT_TRUE(FacesPointOut(b.polys.data(), 0, 6));
    EXPECT_TRUE(FacesPointOut(b.polys.data(), 6, 12, true));
    // The inner shell counts negative, which leaves 2097152 - 884736 = 1212416.
    EXPECT_DOUBLE_EQ(SignedVolume(b), 128.0 * 128 * 128 - 96.0 * 96 * 96);
}

TEST(BoxPrimitive, TaperedAndPyramidShapes) {
    CKeldoBrush b;
    BoxValues v;
    v.topX = 64;
    v.topZ = 32;
    GenerateBox(v, b);
    EXPECT_TRUE(FacesPointOut(b.polys.data(), 0, 6));
    // Sizes are full widths, so 64 by 32 at the top puts this corner at x = 32, z = 16.
    EXPECT_EQ(b.polys[0].vertices[2], Vector3(32, 64, 16));

    v.topX = v.topZ = 0; // a pyramid: the top polygon collapses to the apex, not refused
    GenerateBox(v, b);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(b.polys[0].vertices[k], Vector3(0, 64, 0));
    // The collapsed top has no plane, which FacesPointOut would report as a failure, so the check
    // starts at polygon 1.
    EXPECT_TRUE(FacesPointOut(b.polys.data(), 1, 6));
    EXPECT_NEAR(SignedVolume(b), 128.0 * 128 * 128 / 3, 1e-6);
}

TEST(BoxPrimitive, KeepsTheTransformAndTheArray) {
    CKeldoBrush b;
    Dress(b);
    BoxValues v;
    v.hollow = true;
    GenerateBox(v, b);
    // The hollow box comes first so that the array has room for 12 polygons. Going back to 6 must
    // reuse it, since a new allocation could change the pointer.
    const CKeldoPoly* array = b.polys.data();
    v.hollow = false;
    GenerateBox(v, b);
    EXPECT_EQ(b.polyCount, 6);
    EXPECT_EQ(b.polys.data(), array);
    ExpectDressKept(b);
    b.UpdateWorld(); // shown turned: the +X face (polygon 5) now faces -Z
    // The yaw of 2048 set by Dress takes +X to +Z, so the expected normal is (0, 0, 1). The
    // translation by 500 has no effect on a normal.
    EXPECT_TRUE(Near(NormalOf(b.worldPolys[5]), {0, 0, 1}, 1e-12));
}

// ---- spheroid

TEST(SpheroidPrimitive, DefaultsGiveCapsAndBandsOnTheEllipsoid) {
    CKeldoBrush b;
    ASSERT_TRUE(GenerateSpheroid(SpheroidValues{}, b));
    // 8 vertical by 4 horizontal bands give 8 cap triangles, two rows of 8 quads and 8 more
    // triangles. R[i][j] below is ring i counted from the north pole, at step j of the turn.
    ASSERT_EQ(b.polyCount, 32);
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ(b.polys[i].vertexCount, i < 8 || i >= 24 ? 3 : 4) << i;
    // Ring 1 lies 4096 / 4 = 1024 units, or 45 degrees, from the pole, so its radius and its
    // height are both 128 * cos(45 degrees).
    const double r = 128 * std::cos(std::numbers::pi / 4); // 90.51
    EXPECT_EQ(b.polys[0].vertices[0], Vector3(0, 128, 0)); // north pole
    EXPECT_TRUE(Near(b.polys[0].vertices[2], {r, r, 0}));  // R[1][0]
    EXPECT_TRUE(Near(b.polys[0].vertices[1], {r / std::sqrt(2), r, r / std::sqrt(2)}));
    EXPECT_TRUE(Near(b.polys[6].vertices[2], {0, r, -r}));   // R[1][6]: past half the turn, z < 0
    EXPECT_TRUE(Near(b.polys[8].vertices[3], {128, 0, 0}));  // R[2][0], the equator
    EXPECT_EQ(b.polys[31].vertices[2], Vector3(0, -128, 0)); // south pole
    EXPECT_TRUE(FacesPointOut(b.polys.data(), 0, 32));
}

TEST(SpheroidPrimitive, TwoHorizontalBandsMakeADoubleCone) {
    CKeldoBrush b;
    SpheroidValues v;
    v.horizontalBands = 2;
    ASSERT_TRUE(GenerateSpheroid(v, b));
    ASSERT_EQ(b.polyCount, 16);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(b.polys[i].vertexCount, 3);
        // The only ring is the equator. Top triangles list the pole first, so vertex 1 is on the
        // ring; bottom ones list it last, so vertex 0 is.
        EXPECT_NEAR(b.polys[i].vertices[i < 8 ? 1 : 0].y, 0, 1e-12);
    }
    EXPECT_TRUE(FacesPointOut(b.polys.data(), 0, 16));
}

TEST(SpheroidPrimitive, HollowAddsAnInwardInnerShell) {
    CKeldoBrush b;
    SpheroidValues v;
    v.hollow = 1;
    ASSERT_TRUE(GenerateSpheroid(v, b));
    ASSERT_EQ(b.polyCount, 64);
    // The inner radius is 128 - 16 = 112. Reversing the winding moves the pole from first to last
    // place.
    EXPECT_EQ(b.polys[32].vertices[2], Vector3(0, 112, 0)); // inner north pole, last
    EXPECT_EQ(b.polys[63].vertices[0], Vector3(0, -112, 0));
    EXPECT_TRUE(FacesPointOut(b.polys.data(), 0, 32));
    EXPECT_TRUE(FacesPointOut(b.polys.data(), 32, 64, true));
    // Flat facets between points on the sphere enclose less than the sphere does. With bands this
    // coarse the shell stays below 90 percent of the ideal volume.
    EXPECT_LT(SignedVolume(b), 0.9 * 4.0 / 3 * std::numbers::pi * (128.0 * 128 * 128 - 112.0 * 112 * 112));
    EXPECT_GT(SignedVolume(b), 0);
}

TEST(SpheroidPrimitive, UnequalAxesAndTruncatedSteps) {
    CKeldoBrush b;
    SpheroidValues v;
    v.zSize = 128;
    v.verticalBands = 7; // 8192 / 7 truncates to 1170 units
    v.horizontalBands = 3;
    ASSERT_TRUE(GenerateSpheroid(v, b));
    ASSERT_EQ(b.polyCount, 21);
    EXPECT_TRUE(FacesPointOut(b.polys.data(), 0, 21));
    // R[1][0] and R[1][1] of the first top cap: depth is half the width.
    const Vector3 r0 = b.polys[0].vertices[2], r1 = b.polys[0].vertices[1];
    // Angles are whole units: 4096 / 3 becomes 1365 and 8192 / 7 becomes 1170. Expected values
    // computed from exact fractions would miss the 1e-9 tolerance.
    EXPECT_NEAR(r0.x, 128 * std::sin(AngleToRadians(1365)), 1e-9); // 4096 / 3 truncated
    EXPECT_NEAR(r0.y, 128 * std::cos(AngleToRadians(1365)), 1e-9);
    const double t = AngleToRadians(1170);
    EXPECT_NEAR(r1.x, r0.x * std::cos(t), 1e-9);
    EXPECT_NEAR(r1.z, r0.x / 2 * std::sin(t), 1e-9);
}

// Rounding used to make the root's argument slightly negative on ordinary sizes.
TEST(SpheroidPrimitive, OrdinaryAndZeroSizesNeverGiveNaN) {
    // Zero sizes flatten the shape, and a wall of 50 exceeds the half sizes 48, 32 and 20 of the
    // last case. Facing is therefore tested only on the ordinary sphere further down.
    const SpheroidValues cases[] = {
        {256, 256, 256, 8, 8, 16, 0}, {256, 256, 256, 100, 100, 16, 1}, {0, 256, 256, 8, 4, 16, 0},
        {256, 0, 256, 8, 4, 16, 0},   {256, 256, 0, 8, 4, 16, 1},       {0, 0, 0, 8, 4, 16, 1},
        {96, 64, 40, 13, 11, 50, 1},
    };
    for (const SpheroidValues& v : cases) {
        CKeldoBrush b;
        ASSERT_TRUE(GenerateSpheroid(v, b));
        EXPECT_TRUE(AllFinite(b)) << v.xSize << " " << v.ySize << " " << v.zSize << " " << v.verticalBands;
    }
    CKeldoBrush b;
    ASSERT_TRUE(GenerateSpheroid({256, 256, 256, 8, 8, 16, 0}, b));
    EXPECT_TRUE(FacesPointOut(b.polys.data(), 0, 64));
}

TEST(SpheroidPrimitive, UnusableBandCountsLeaveTheBrushAlone) {
    const SpheroidValues cases[] = {
        {256, 256, 256, 8, 1, 16, 0},       // H <= 1
        {256, 256, 256, 2, 2, 16, 0},       // V <= 2
        {256, 256, 256, 8, 9, 16, 0},       // fewer vertical than horizontal bands
        {256, 256, 256, 1000, 1000, 16, 0}, // more polygons than a brush holds
        {NAN, 256, 256, 8, 4, 16, 0},
    };
    for (const SpheroidValues& v : cases) {
        CKeldoBrush b;
        Dress(b);
        // A box already in the brush makes a partial rebuild visible: its 6 polygons must still be
        // there after the refusal.
        GenerateBox(BoxValues{}, b);
        EXPECT_FALSE(GenerateSpheroid(v, b));
        EXPECT_EQ(b.polyCount, 6);
        ExpectDressKept(b);
    }
    // True only when more vertical bands would help. Counts of 2 and 9 also have too few vertical
    // bands, but 2 is below the minimum of 3, so the answer is false.
    EXPECT_TRUE(SpheroidNeedsMoreBands({256, 256, 256, 8, 9, 16, 0}));
    EXPECT_FALSE(SpheroidNeedsMoreBands({256, 256, 256, 2, 9, 16, 0})); // not usable at all
}

// Plays back one answer per dialog and counts the calls. Cancel, or a script that has run out,
// returns false without touching v, so a command that asks too often stops instead of looping
// forever.
class SpheroidPrompts : public test::ScriptedPrompts {
public:
    std::deque<std::optional<SpheroidValues>> answers; // nothing: Cancel
    int dialogs = 0;

    bool RunSpheroidDialog(SpheroidValues& v) override {
        ++dialogs;
        if (answers.empty() || !answers.front()) {
            answers.clear();
            return false;
        }
        v = *answers.front();
        answers.pop_front();
        return true;
    }
};

TEST(SpheroidCommand, TheBandRuleAsksAgainUntilAccepted) {
    SpheroidPrompts prompts;
    // 8 against 9 and 5 against 6 are refused with a message each; 10 against 9 passes and gives
    // 10 * 9 = 90 polygons.
    prompts.answers = {SpheroidValues{256, 256, 256, 8, 9, 16, 0}, SpheroidValues{256, 256, 256, 5, 6, 16, 0},
                       SpheroidValues{256, 256, 256, 10, 9, 16, 0}};
    SpheroidValues values;
    CKeldoBrush b;
    RunSpheroidCommand(values, b, prompts);
    EXPECT_EQ(prompts.dialogs, 3);
    ASSERT_EQ(prompts.messages.size(), 2u);
    EXPECT_EQ(prompts.messages[0], "There must be more vertical bands!");
    EXPECT_EQ(b.polyCount, 90);
    EXPECT_EQ(values.verticalBands, 10); // the values persist for the next time
}

TEST(SpheroidCommand, CancelAfterTheMessageChangesNothing) {
    SpheroidPrompts prompts;
    prompts.answers = {SpheroidValues{256, 256, 256, 8, 9, 16, 0}, std::nullopt};
    SpheroidValues values;
    CKeldoBrush b;
    GenerateBox(BoxValues{}, b);
    RunSpheroidCommand(values, b, prompts);
    EXPECT_EQ(prompts.dialogs, 2);
    EXPECT_EQ(prompts.messages.size(), 1u);
    // The box is still there because the refused 8 by 9 settings were never built.
    EXPECT_EQ(b.polyCount, 6);
}

// ---- cylinder

TEST(CylinderPrimitive, DefaultsGiveCapsAndSides) {
    CKeldoBrush b;
    GenerateCylinder(CylinderValues{}, b);
    // Two caps and six sides. T[k] and B[k] are the top and bottom rim points; a side runs T[k],
    // T[k+1], B[k+1], B[k].
    ASSERT_EQ(b.polyCount, 8);
    const CKeldoPoly& top = b.polys[0];
    const CKeldoPoly& side = b.polys[2];
    ASSERT_EQ(top.vertexCount, 6);
    EXPECT_EQ(top.vertices[5], Vector3(64, 256, 0)); // T[0] listed last
    EXPECT_EQ(b.polys[1].vertices[0], Vector3(64, -256, 0));
    ASSERT_EQ(side.vertexCount, 4);
    EXPECT_EQ(side.vertices[0], Vector3(64, 256, 0));
    // 8192 / 6 truncates to 1365 units, or 59.985 degrees, so x is 32.01 and not exactly 32.
    EXPECT_NEAR(side.vertices[1].x, 32.01, 0.005); // T[1], 1365 units on
    EXPECT_NEAR(side.vertices[1].z, 55.42, 0.005);
    EXPECT_TRUE(Near(side.vertices[2], {side.vertices[1].x, -256, side.vertices[1].z}));
    EXPECT_EQ(side.vertices[3], Vector3(64, -256, 0));
    EXPECT_EQ(top.vertices[0], b.polys[7].vertices[0]); // T[5], where the last side starts
    EXPECT_TRUE(FacesPointOut(b.polys.data(), 0, 8));
}

TEST(CylinderPrimitive, StripesTruncateAndOffsetsSlant) {
    CKeldoBrush b;
    CylinderValues v;
    v.stripes = 6.9;
    v.topXOffset = 100;
    v.bottomZOffset = -30;
    GenerateCylinder(v, b);
    ASSERT_EQ(b.polyCount, 8);
    // 6.9 stripes make 6 sides. Offsets are added to the rim: 64 + 100 = 164 at the top, while the
    // bottom moves only in z.
    EXPECT_EQ(b.polys[0].vertices[5], Vector3(164, 256, 0));
    EXPECT_EQ(b.polys[1].vertices[0], Vector3(64, -256, -30));
    EXPECT_TRUE(FacesPointOut(b.polys.data(), 0, 8));
}

TEST(CylinderPrimitive, ZeroTopMakesACone) {
    CKeldoBrush b;
    CylinderValues v;
    v.topXSize = v.topZSize = 0;
    v.topXOffset = 10;
    GenerateCylinder(v, b);
    ASSERT_TRUE(AllFinite(b));
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(b.polys[0].vertices[k], Vector3(10, 256, 0));
    // The top cap has shrunk to one point and has no plane, so only polygons 1 to 7 are tested.
    EXPECT_TRUE(FacesPointOut(b.polys.data(), 1, 8));
}

TEST(CylinderPrimitive, OrdinaryAndZeroSizesNeverGiveNaN) {
    CylinderValues v;
    v.stripes = 16;
    v.topXSize = v.bottomXSize = 84; // rounding used to push the root's argument below zero here
    CKeldoBrush b;
    GenerateCylinder(v, b);
    EXPECT_TRUE(AllFinite(b));
    EXPECT_TRUE(FacesPointOut(b.polys.data(), 0, 18));
    for (int stripes = 3; stripes <= 31; ++stripes)
        for (double size : {0.0, 1.0, 84.0, 100.0, 128.0, 333.0}) {
            CylinderValues w;
            w.stripes = stripes;
            // Changing only one axis at each end gives ellipses, and type 1 adds the inner prism.
            // With size 0 or 1 the wall of 16 is thicker than the half size, so only finiteness is
            // asked for.
            w.topXSize = w.bottomZSize = size;
            w.type = 1;
            GenerateCylinder(w, b);
            EXPECT_TRUE(AllFinite(b)) << stripes << " " << size;
        }
}

TEST(CylinderPrimitive, HollowAndRingAddTheSameInwardPrism) {
    for (int type : {1, 2}) {
        SCOPED_TRACE(type);
        CKeldoBrush b;
        CylinderValues v;
        v.type = type;
        GenerateCylinder(v, b);
        ASSERT_EQ(b.polyCount, 16);
        // The inner prism is stored bottom cap first, at polygon 8. The wall shortens it at both
        // ends as well: the radius is 64 - 16 = 48 and the half height 256 - 16 = 240.
        EXPECT_EQ(b.polys[8].vertices[5], Vector3(48, -240, 0)); // IB[0], listed last
        EXPECT_EQ(b.polys[9].vertices[0], Vector3(48, 240, 0));  // IT[0]
        EXPECT_TRUE(FacesPointOut(b.polys.data(), 0, 8));
        EXPECT_TRUE(FacesPointOut(b.polys.data(), 8, 16, true));
    }
}

TEST(CylinderPrimitive, StripeCountsOutsideThePolygonCapacityChangeNothing) {
    // 2.99 truncates to 2, too few for a prism. NaN and 1e12 do not fit an int, so they must be
    // refused before any conversion, which would be undefined.
    for (double stripes : {2.99, 0.0, -5.0, 33.0, 1e12, double(NAN)}) {
        CKeldoBrush b;
        Dress(b);
        GenerateBox(BoxValues{}, b);
        CylinderValues v;
        v.stripes = stripes;
        GenerateCylinder(v, b);
        EXPECT_EQ(b.polyCount, 6) << stripes;
        ExpectDressKept(b);
    }
    CKeldoBrush b;
    CylinderValues v;
    // One more than the dialog's limit of 31, and still accepted here: 32 sides and 2 caps.
    v.stripes = 32; // the most a cap can hold
    GenerateCylinder(v, b);
    EXPECT_EQ(b.polyCount, 34);
    EXPECT_EQ(b.polys[0].vertexCount, 32);
}

// ---- staircase

TEST(StaircasePrimitive, DefaultFlight) {
    CKeldoBrush b;
    Dress(b);
    GenerateStaircase(StaircaseValues{}, b);
    ExpectDressKept(b);
    ASSERT_EQ(b.polyCount, 34);
    // Polygon 0 is the rear and polygon 1 the bottom. Each stair then adds riser, tread, -X wall
    // and +X wall, hence (i - 2) % 4.
    const Vector3 faceNormals[4] = {{0, 0, -1}, {0, 1, 0}, {-1, 0, 0}, {1, 0, 0}};
    EXPECT_TRUE(Near(NormalOf(b.polys[0]), {0, 0, 1}));
    EXPECT_TRUE(Near(NormalOf(b.polys[1]), {0, -1, 0}));
    for (int i = 2; i < 34; ++i) {
        EXPECT_EQ(b.polys[i].vertexCount, 4);
        EXPECT_TRUE(Near(NormalOf(b.polys[i]), faceNormals[(i - 2) % 4])) << i;
    }
    const CKeldoPoly& firstRiser = b.polys[2];
    EXPECT_EQ(firstRiser.vertices[0], Vector3(-32, -64, -64));
    EXPECT_EQ(firstRiser.vertices[2], Vector3(32, -48, -64));
    // Stair 7 starts at polygon 2 + 4 * 7 = 30, so its tread is 31. Each stair is 128 / 8 = 16
    // deep and high.
    const CKeldoPoly& lastTread = b.polys[31];
    EXPECT_TRUE(Near(lastTread.vertices[0], {-32, 64, 48}, 1e-12));
    EXPECT_TRUE(Near(lastTread.vertices[2], {32, 64, 64}, 1e-12));
    EXPECT_EQ(b.polys[4].vertices[1], Vector3(-32, -64, 64)); // walls run back to the rear
    // The columns are 1 to 8 steps high, 36 of the 64 cells in the profile, which is 9/16 of the
    // full block.
    EXPECT_NEAR(SignedVolume(b), 64.0 * 128 * 128 * 9 / 16, 1e-6);
}

TEST(StaircasePrimitive, RampOneStairAndTruncatedCounts) {
    CKeldoBrush b;
    StaircaseValues v;
    v.ramp = true;
    GenerateStaircase(v, b);
    // A ramp ignores the stair count: rear, bottom, slope and two side triangles. Here the +X side
    // comes before the -X side, the reverse of the order in a flight.
    ASSERT_EQ(b.polyCount, 5);
    EXPECT_EQ(b.polys[2].vertices[1], Vector3(32, 64, 64));
    EXPECT_EQ(b.polys[2].vertices[2], Vector3(32, -64, -64));
    EXPECT_TRUE(Near(NormalOf(b.polys[2]), {0, std::sqrt(0.5), -std::sqrt(0.5)}));
    EXPECT_TRUE(Near(NormalOf(b.polys[3]), {1, 0, 0}));
    EXPECT_TRUE(Near(NormalOf(b.polys[4]), {-1, 0, 0}));
    EXPECT_NEAR(SignedVolume(b), 64.0 * 128 * 128 / 2, 1e-6);

    v.ramp = false;
    v.stairs = 1;
    GenerateStaircase(v, b);
    // One stair is a plain block of 4 + 2 polygons with the full volume.
    ASSERT_EQ(b.polyCount, 6);
    EXPECT_NEAR(SignedVolume(b), 64.0 * 128 * 128, 1e-6);

    v.stairs = 7.9;
    GenerateStaircase(v, b);
    ASSERT_EQ(b.polyCount, 30);
    // The rise is divided by the truncated count 7. Dividing by 7.9 would end the top tread at
    // about 113 of 128.
    EXPECT_NEAR(b.polys[2].vertices[1].y, -64 + 128.0 / 7, 1e-12);
    EXPECT_NEAR(b.polys[27].vertices[1].y, 64, 1e-9); // the top tread reaches the full height
}

TEST(StaircasePrimitive, StairCountsThatMakeNoFlightChangeNothing) {
    // 0.99 truncates to no stair, and 16384 stairs would need 65538 polygons. The refusal leaves
    // the box's 6 polygons as they were.
    for (double stairs : {0.99, 0.0, -4.0, double(NAN), 16384.0, 1e15}) {
        CKeldoBrush b;
        GenerateBox(BoxValues{}, b);
        StaircaseValues v;
        v.stairs = stairs;
        GenerateStaircase(v, b);
        EXPECT_EQ(b.polyCount, 6) << stairs;
    }
    CKeldoBrush b;
    StaircaseValues v;
    v.stairs = 16383; // the most a brush holds
    GenerateStaircase(v, b);
    EXPECT_EQ(b.polyCount, 4 * 16383 + 2);
}

TEST(StaircasePrimitive, ZeroSizesStayFinite) {
    CKeldoBrush b;
    GenerateStaircase({0, 0, 0, 8, false}, b);
    // The polygon count depends on the stairs alone, so a flight without any extent still has 4 *
    // 8 + 2.
    EXPECT_EQ(b.polyCount, 34);
    EXPECT_TRUE(AllFinite(b));
}

} // namespace
} // namespace keldo
