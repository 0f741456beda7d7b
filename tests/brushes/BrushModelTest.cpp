// SPDX-License-Identifier: GPL-2.0-or-later
#include "BrushTestSupport.h"

#include "brushes/PrimitiveValues.h"

#include <gtest/gtest.h>

namespace keldo {
namespace {

using test::GiveProbe;
using test::MakePolygon;
using test::Near;
using test::WorldOfProbe;

// Checks how a brush turns model polygons and transform fields into world polygons and bounds, and
// how it is hit-tested, copied, reset and linked into a list. Tests write the fields directly, and
// UpdateWorld then derives the world data from them. The transform arrays hold two sets: index 0
// is the brush's own and feeds the world matrix, index 1 belongs to the group and does not. Each
// set has committed values and live ones that differ during a drag; the world follows the live
// rotation, while a copy takes the committed values.
TEST(BrushModel, DefaultsAndSentinelBoundsOfAnEmptyBrush) {
    CKeldoBrush b;
    EXPECT_EQ(b.name, "tech05_1");
    EXPECT_EQ(b.flags, 1);
    EXPECT_EQ(b.group, -1);
    EXPECT_EQ(b.id, -1);
    EXPECT_EQ(b.operation, 0);
    EXPECT_EQ(b.colour, 0xFFFFFFu);
    EXPECT_EQ(b.placement, Matrix4());
    EXPECT_EQ(b.moveMatrix, Matrix4());
    EXPECT_EQ(b.scale[0], Vector3(1, 1, 1));
    EXPECT_EQ(b.scale[1], Vector3(1, 1, 1));
    // With no vertices to visit, the bounds keep their start values, minimum far above maximum. An
    // empty brush is thus recognisable by inverted bounds.
    b.UpdateWorld();
    EXPECT_EQ(b.boundsMin, Vector3(5555555, 5555555, 5555555));
    EXPECT_EQ(b.boundsMax, Vector3(-5555555, -5555555, -5555555));
}

// Scale and shear act in model space before the rotation, the placement after it and the
// transient move matrix after that; the live rotation is the one shown.
TEST(BrushModel, WorldMatrixComposesInTheGivenOrder) {
    struct Case {
        const char* what;
        Vector3 scale, shear, liveRotation;
        Matrix4 placement, moveMatrix;
        Vector3 model, world;
    };
    Matrix4 placeAtX10;
    placeAtX10.Translate(10, 0, 0);
    Matrix4 doubled;
    doubled.Scale(2, 2, 2);
    Matrix4 raised;
    raised.Translate(0, 5, 0);
    const Matrix4 I;
    // 2048 is a quarter turn that takes +x to +z, and each case gives another result if its steps
    // are swapped. Scaling x by 2 first gives (0, 0, 2), while scaling after the turn would leave
    // (0, 0, 1). Doubling and then raising by 5 gives (2, 5, 0), the other way round (2, 10, 0).
    // Placing before the turn would give (0, 0, 11) instead of (10, 0, 1).
    const Case cases[] = {
        {"yaw 90", {1, 1, 1}, {}, {2048, 0, 0}, I, I, {1, 0, 0}, {0, 0, 1}},
        {"scale before rotation", {2, 1, 1}, {}, {2048, 0, 0}, I, I, {1, 0, 0}, {0, 0, 2}},
        {"shear before rotation", {1, 1, 1}, {1, 0, 0}, {2048, 0, 0}, I, I, {0, 0, 1}, {-1, 0, 1}},
        {"placement after rotation", {1, 1, 1}, {}, {2048, 0, 0}, placeAtX10, I, {1, 0, 0}, {10, 0, 1}},
        {"move matrix after placement", {1, 1, 1}, {}, {}, doubled, raised, {1, 0, 0}, {2, 5, 0}},
        {"pitch then roll after yaw", {1, 1, 1}, {}, {2048, 2048, 0}, I, I, {1, 0, 0}, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CKeldoBrush b;
        b.scale[0] = c.scale;
        b.shear[0] = c.shear;
        b.liveRotation[0] = c.liveRotation;
        b.placement = c.placement;
        b.moveMatrix = c.moveMatrix;
        GiveProbe(b, c.model);
        EXPECT_TRUE(Near(WorldOfProbe(b), c.world));
    }
}

TEST(BrushModel, WorldMatrixUsesTheLiveRotationAndIgnoresTheGroupSet) {
    CKeldoBrush b;
    // The committed rotation is zero, so using it in place of the live one would leave the probe
    // at (1, 0, 0).
    b.rotation[0] = {0, 0, 0};
    b.liveRotation[0] = {2048, 0, 0};
    // The group set gets values that would visibly move the probe if any of them entered the
    // matrix.
    b.rotation[1] = b.liveRotation[1] = {1000, 1000, 1000};
    b.scale[1] = {3, 3, 3};
    b.shear[1] = {1, 1, 1};
    GiveProbe(b, {1, 0, 0});
    EXPECT_TRUE(Near(WorldOfProbe(b), {0, 0, 1}));
}

TEST(BrushModel, WorldOriginIsThePlacedModelOrigin) {
    CKeldoBrush b;
    b.placement.Translate(5, 6, 7);
    // Rotation and scale leave the model origin where it is, so just the translation of the
    // placement may show in the result.
    b.liveRotation[0] = {1234, 0, 0};
    b.scale[0] = {3, 3, 3};
    EXPECT_TRUE(Near(b.WorldOrigin(), {5, 6, 7}));
}

TEST(BrushModel, UpdateWorldTracksBoundsAndThePolygonCount) {
    CKeldoBrush b;
    // The default box reaches from -64 to 64 on each axis, so moving it by 100 gives 36 to 164 in
    // x.
    GenerateBox(BoxValues{}, b);
    b.placement.Translate(100, 0, 0);
    b.UpdateWorld();
    EXPECT_EQ(b.worldCapacity, 6);
    EXPECT_EQ(b.boundsMin, Vector3(36, -64, -64));
    EXPECT_EQ(b.boundsMax, Vector3(164, 64, 64));
    // A world polygon carries its texture resolved: the brush's name where the face has none.
    FaceTexture expected = b.polys[0].texture;
    expected.name = TextureName("tech05_1");
    EXPECT_EQ(b.worldPolys[0].texture, expected);

    BoxValues hollow;
    // A hollow box has twelve faces, the outer six followed by the inner six. The inner walls lie
    // at 48, 16 inside the outer ones, which puts face 6 at x = 100 + 48 = 148.
    hollow.hollow = true;
    GenerateBox(hollow, b);
    b.UpdateWorld();
    EXPECT_EQ(b.worldCapacity, 12);
    EXPECT_TRUE(Near(b.worldPolys[6].vertices[0], {148, 48, -48}));

    // Going back to no polygons has to restore the inverted bounds too; otherwise those of the
    // hollow box would linger.
    b.SetPolygonCount(0);
    b.UpdateWorld();
    EXPECT_EQ(b.worldCapacity, 0);
    EXPECT_EQ(b.boundsMin.x, 5555555);
}

// A mirroring transform keeps every world face pointing out of the solid.
TEST(BrushModel, NegativeDeterminantReversesWorldPolygons) {
    struct Case {
        const char* what;
        Vector3 scale, shear;
        bool mirrored;
    };
    // One negative scale flips the winding, and two cancel out. A shear mirrors once the product
    // of its second and third values passes 1: 2 * 1 does, 0.5 * 1 does not.
    const Case cases[] = {
        {"plain", {1, 1, 1}, {0, 0, 0}, false},
        {"negative x scale", {-1, 1, 1}, {0, 0, 0}, true},
        {"two negative scales", {-1, -2, 1}, {0, 0, 0}, false},
        {"shear with b c > 1", {1, 1, 1}, {0, 2, 1}, true},
        {"shear with b c < 1", {1, 1, 1}, {0, 0.5, 1}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CKeldoBrush b;
        BoxValues box;
        box.topX = 64; // a tapered box, so no face is symmetric
        GenerateBox(box, b);
        b.scale[0] = c.scale;
        b.shear[0] = c.shear;
        b.UpdateWorld();
        EXPECT_TRUE(test::FacesPointOut(b.worldPolys.data(), 0, 6));
        Vector3 first = b.polys[0].vertices[0];
        b.worldMatrix.TransformPoint(first);
        // Reversing a face of four vertices moves its first vertex to index 3, so that is where
        // the transformed model vertex is expected in the mirrored cases.
        const Vector3 expected = c.mirrored ? b.worldPolys[0].vertices[3] : b.worldPolys[0].vertices[0];
        EXPECT_TRUE(Near(first, expected));
    }
}

TEST(BrushModel, HitTestPicksItsAxesByWhichCoordinatesAreZero) {
    CKeldoBrush b;
    b.SetPolygonCount(1);
    // Because the bounds exclude zero on each axis, a point with a zero coordinate can hit only if
    // that axis is left out of the test.
    b.polys[0] = MakePolygon({{1, 1, 1}, {10, 20, 30}}); // bounds (1..10, 1..20, 1..30), all off zero
    struct Case {
        double x, y, z;
        bool hit;
    };
    // The zero coordinate names the axis that is ignored. When none is zero, as in (3, 5, 1000), x
    // and y are compared, the same as for a zero z.
    const Case cases[] = {
        {0, 5, 7, true},      // y and z
        {-0.0, 5, 7, true},   // -0.0 is zero too
        {0, 5, 31, false},    //
        {0, 21, 7, false},    //
        {3, 0, 7, true},      // x and z
        {3, -0.0, 7, true},   //
        {11, 0, 7, false},    //
        {3, 0, 0.5, false},   //
        {3, 5, 0, true},      // x and y
        {3, 5, 1000, true},   // z is not looked at
        {3, 21, 0, false},    //
        {1, 20, 0, true},     // both bounds inclusive
        {10, 1, 0, true},     //
        {0, 20, 30, true},    //
        {0.999, 5, 0, false}, //
        {0, 20.001, 5, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(b.HitTest2D(c.x, c.y, c.z), c.hit) << c.x << ", " << c.y << ", " << c.z;
}

TEST(BrushModel, HitTestSeesTheCurrentTransform) {
    CKeldoBrush b;
    GenerateBox(BoxValues{}, b);
    // UpdateWorld is not called anywhere here, so the hit test has to bring the world bounds up to
    // date itself. After the move the box covers x from 936 to 1064, which excludes 60 and
    // includes 1060.
    EXPECT_TRUE(b.HitTest2D(60, 60, 0));
    b.placement.Translate(1000, 0, 0);
    EXPECT_FALSE(b.HitTest2D(60, 60, 0));
    EXPECT_TRUE(b.HitTest2D(1060, 60, 0));
}

TEST(BrushModel, CopyFromInMidDragTakesTheCommittedValues) {
    CKeldoBrush src;
    src.name = "door";
    src.flags = 7;
    src.group = 3;
    src.entity = 2;
    src.operation = 1;
    src.colour = 0x0000FF;
    src.id = 42;
    src.placement.Translate(1, 2, 3);
    src.moveMatrix.Translate(9, 9, 9);
    // Live and committed values are made to differ in both sets, as they do while a drag is going
    // on, so the checks can tell which of them was copied.
    for (int set = 0; set < 2; ++set) {
        src.position[set] = {1.0 + set, 2, 3};
        src.livePosition[set] = {40, 50, 60};
        src.rotation[set] = {100.0 + set, 0, 0};
        src.liveRotation[set] = {700, 0, 0};
        src.scale[set] = {2, 2, 2};
        src.shear[set] = {0.5, 0, 0};
    }
    src.SetPolygonCount(2);
    src.polys[0] = MakePolygon({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
    src.polys[1] = MakePolygon({{0, 0, 0}});
    src.polys[1].texture.xScale = 0.5;
    src.polys[1].colour = 77;

    CKeldoBrush copy;
    // The target starts with more polygons than the source, so the copy also has to shrink it.
    copy.SetPolygonCount(5);
    copy.CopyFrom(src);
    EXPECT_EQ(copy.name, "door");
    EXPECT_EQ(copy.flags, 7);
    EXPECT_EQ(copy.group, 3);
    EXPECT_EQ(copy.entity, 2);
    EXPECT_EQ(copy.operation, 1);
    EXPECT_EQ(copy.placement, src.placement);
    // The move matrix is taken over as it stands, unlike the live values, which fall back to the
    // committed ones.
    EXPECT_EQ(copy.moveMatrix, src.moveMatrix);
    for (int set = 0; set < 2; ++set) {
        EXPECT_EQ(copy.position[set], src.position[set]);
        EXPECT_EQ(copy.livePosition[set], src.position[set]);
        EXPECT_EQ(copy.rotation[set], src.rotation[set]);
        EXPECT_EQ(copy.liveRotation[set], src.rotation[set]);
        EXPECT_EQ(copy.scale[set], src.scale[set]);
        EXPECT_EQ(copy.shear[set], src.shear[set]);
    }
    EXPECT_EQ(copy.colour, 0xFFFFFFu); // not copied
    EXPECT_EQ(copy.id, -1);            // not copied
    ASSERT_EQ(copy.polyCount, 2);
    EXPECT_EQ(copy.polys[0].vertexCount, 3);
    EXPECT_EQ(copy.polys[0].vertices[2], Vector3(7, 8, 9));
    EXPECT_EQ(copy.polys[1].texture.xScale, 0.5);
    EXPECT_EQ(copy.polys[1].colour, 77);

    // Setting the polygon count clears textures, so a self copy that resized its target first
    // would lose the 0.5.
    copy.CopyFrom(copy); // copying itself loses nothing
    EXPECT_EQ(copy.polys[1].texture.xScale, 0.5);
}

TEST(BrushModel, SetPolygonCountResetsTexturesAndKeepsVertices) {
    CKeldoBrush b;
    b.SetPolygonCount(12);
    for (int i = 0; i < 12; ++i) {
        b.polys[i] = MakePolygon({{double(i), 0, 0}});
        b.polys[i].texture = {1, 2, 3, 4.0, 5.0};
    }
    // Comparing the pointer shows that shrinking does not reallocate, so addresses of the
    // remaining polygons stay valid.
    const CKeldoPoly* array = b.polys.data();
    b.SetPolygonCount(6);
    EXPECT_EQ(b.polyCount, 6);
    EXPECT_EQ(b.polys.data(), array); // the array stays
    for (int i = 0; i < 6; ++i) {
        // Only the textures return to their defaults. The old vertices stay, so code that builds a
        // new shape has to overwrite them.
        EXPECT_EQ(b.polys[i].texture, FaceTexture{});
        EXPECT_EQ(b.polys[i].vertices[0].x, i);
    }
    // Unlike a count of zero, this also empties the array.
    b.FreePolygons();
    EXPECT_EQ(b.polyCount, 0);
    EXPECT_TRUE(b.polys.empty());
}

TEST(BrushModel, FacesWithoutANameOfTheirOwnFollowTheBrushAndAPickNamesThemAll) {
    CKeldoBrush b;
    GenerateBox(BoxValues{}, b);
    b.polys[2].texture.name = TextureName("trim");
    // Assigning the field directly leaves the faces' own names alone: face 2 keeps "trim" and the
    // others follow "wall". SetName further down is different, because it makes face 2 answer the
    // new name as well.
    b.name = "wall";
    EXPECT_EQ(b.FaceName(0).str(), "wall");
    EXPECT_EQ(b.FaceName(2).str(), "trim");
    b.UpdateWorld();
    EXPECT_EQ(b.worldPolys[0].texture.name.str(), "wall");
    EXPECT_EQ(b.worldPolys[2].texture.name.str(), "trim");
    b.SetName("sky4");
    for (int i = 0; i < b.polyCount; ++i)
        EXPECT_EQ(b.FaceName(i).str(), "sky4");
    // A new shape forgets the points its faces were imported with.
    b.facePoints.resize(6);
    EXPECT_TRUE(b.HasFacePoints());
    GenerateBox(BoxValues{}, b);
    EXPECT_FALSE(b.HasFacePoints());
}

TEST(BrushModel, ResetsOfTheTransformSets) {
    CKeldoBrush b;
    b.placement.Translate(5, 0, 0);
    for (int set = 0; set < 2; ++set) {
        b.position[set] = {5, 0, 0};
        // The live position is set apart from the committed one to show that Reset brings it back
        // to (5, 0, 0), not to the origin. Position and placement survive a reset, so the brush
        // does not jump.
        b.livePosition[set] = {9, 9, 9};
        b.rotation[set] = b.liveRotation[set] = {100, 200, 300};
        b.scale[set] = {2, 3, 4};
        b.shear[set] = {1, 1, 1};
    }
    b.Reset(0);
    EXPECT_EQ(b.rotation[0], Vector3());
    EXPECT_EQ(b.liveRotation[0], Vector3());
    EXPECT_EQ(b.scale[0], Vector3(1, 1, 1));
    EXPECT_EQ(b.shear[0], Vector3());
    EXPECT_EQ(b.livePosition[0], Vector3(5, 0, 0));
    EXPECT_EQ(b.position[0], Vector3(5, 0, 0));
    EXPECT_EQ(b.rotation[1], Vector3(100, 200, 300)); // the other set is untouched
    Matrix4 at5;
    at5.Translate(5, 0, 0);
    EXPECT_EQ(b.placement, at5);

    b.ResetGroupTransform();
    EXPECT_EQ(b.rotation[1], Vector3());
    EXPECT_EQ(b.liveRotation[1], Vector3());
    EXPECT_EQ(b.scale[1], Vector3(1, 1, 1));
    EXPECT_EQ(b.shear[1], Vector3());
    EXPECT_EQ(b.position[1], Vector3(5, 0, 0)); // the pivot stays

    // Spoils the scale again, to show that choosing a new pivot also resets the rest of the group
    // transform.
    b.scale[1] = {2, 2, 2};
    b.SetGroupPivot({1, 2, 3});
    EXPECT_EQ(b.position[1], Vector3(1, 2, 3));
    EXPECT_EQ(b.livePosition[1], Vector3(1, 2, 3));
    EXPECT_EQ(b.scale[1], Vector3(1, 1, 1));
}

TEST(BrushModel, ListWalks) {
    // The list runs a, hidden, entityBrush, last. The first and the last keep the default flags
    // and count as visible world brushes.
    CKeldoBrush a, hidden, entityBrush, last;
    hidden.flags = 0;
    entityBrush.flags = BRUSH_VISIBLE | BRUSH_ENTITY;
    a.id = 1;
    hidden.id = 2;
    entityBrush.id = 3;
    // The id is used twice on purpose, so the lookup below has to settle for the earlier brush.
    last.id = 3;
    a.next = &hidden;
    hidden.prev = &a;
    hidden.next = &entityBrush;
    entityBrush.prev = &hidden;
    entityBrush.next = &last;
    last.prev = &entityBrush;

    // NextVisible starts behind the brush it is called on and accepts entity brushes.
    // FirstVisibleWorldBrush starts at the brush itself and skips them, so from the hidden brush
    // it passes two and reaches the last.
    EXPECT_EQ(a.NextVisible(), &entityBrush);
    EXPECT_EQ(last.NextVisible(), nullptr);
    EXPECT_EQ(a.FirstVisibleWorldBrush(), &a);
    EXPECT_EQ(hidden.FirstVisibleWorldBrush(), &last);
    EXPECT_EQ(a.FindById(3), &entityBrush); // the first with the id
    EXPECT_EQ(a.FindById(1), &a);
    // The search runs forward from the brush it is called on, so it has to be started at the head
    // to cover the whole list.
    EXPECT_EQ(hidden.FindById(1), nullptr);

    // Unlinking joins the two neighbours but leaves the brush's own links, so a loop that unlinks
    // its current brush can still step to the next one.
    hidden.Unlink();
    EXPECT_EQ(a.next, &entityBrush);
    EXPECT_EQ(entityBrush.prev, &a);
    EXPECT_EQ(hidden.next, &entityBrush); // its own links stay
    // The tail has no next neighbour to update; its predecessor simply becomes the new end.
    last.Unlink();
    EXPECT_EQ(entityBrush.next, nullptr);
}

} // namespace
} // namespace keldo
