#include "textures/TextureSetup.h"

#include <cmath>
#include <gtest/gtest.h>

namespace keldo {
namespace {

void ExpectNear(const Vector3& a, const Vector3& b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-9) << what;
    EXPECT_NEAR(a.y, b.y, 1e-9) << what;
    EXPECT_NEAR(a.z, b.z, 1e-9) << what;
}

// A floor at height y, facing up.
TextureSetup Floor(double y, int xOffset = 0, int yOffset = 0, int rotation = 0, double xs = 1,
                   double ys = 1) {
    TextureSetup t;
    t.SetAlignment(xOffset, yOffset, rotation, xs, ys);
    t.SetupAxes({0, y, 0}, {0, y, 1}, {1, y, 0});
    return t;
}

TEST(TextureSetup, FortyFiveDegreeWallTakesTheEarlierRowOnATie) {
    // Normal (1, 0, 1) / sqrt 2: rows +X and +Z tie; +X (row 2) comes first.
    TextureSetup t;
    t.SetupAxes({0, 0, 0}, {0, 1, 0}, {-1, 0, 1});
    ExpectNear(t.normal, Vector3{1, 0, 1} / std::sqrt(2.0), "normal");
    ExpectNear(t.sAxis, {-1, 0, 1}, "s of row 2 projected along +X");
    ExpectNear(t.tAxis, {0, -1, 0}, "t of row 2");
}

TEST(TextureSetup, AlignmentRules) {
    struct Case {
        int offset, offset16;
    };
    for (const Case c : {Case{15, 0}, {-15, 0}, {16, 16}, {31, 16}, {-31, -16}}) {
        TextureSetup t;
        t.SetAlignment(c.offset, c.offset, 0, 1, 1);
        EXPECT_EQ(t.xOffset16, c.offset16) << c.offset;
        EXPECT_EQ(t.yOffset16, c.offset16) << c.offset;
    }
    EXPECT_EQ(Floor(0, 15).sOffset, Floor(0, 0).sOffset);
    EXPECT_EQ(Floor(0, 16).sOffset, 16 * 65536);
    EXPECT_EQ(Floor(0, 0, 31).tOffset, 16 * 65536);

    // Rotation keeps the C remainder: 360 and -360 act as 0; 90, 450 and -270 agree.
    const TextureSetup plain = Floor(0);
    ExpectNear(plain.sAxis, {1, 0, 0}, "floor s");
    ExpectNear(plain.tAxis, {0, 0, -1}, "floor t");
    for (int r : {360, -360}) {
        const TextureSetup t = Floor(0, 0, 0, r);
        EXPECT_EQ(t.rotation, 0);
        ExpectNear(t.sAxis, plain.sAxis, "full turn s");
        ExpectNear(t.tAxis, plain.tAxis, "full turn t");
    }
    EXPECT_EQ(Floor(0, 0, 0, -270).rotation, -270);
    for (int r : {90, 450, -270}) {
        const TextureSetup t = Floor(0, 0, 0, r);
        ExpectNear(t.sAxis, {0, 0, 1}, "quarter turn s");
        ExpectNear(t.tAxis, {1, 0, 0}, "quarter turn t");
    }
    ExpectNear(Floor(0, 0, 0, 0, 2, 0.5).sAxis, {2, 0, 0}, "x scale");
    ExpectNear(Floor(0, 0, 0, 0, 2, 0.5).tAxis, {0, 0, -0.5}, "y scale");
}

TEST(TextureSetup, GradientsGiveTheTexelWhereThePixelRayMeetsThePlane) {
    // Eye at the origin looking along +Z at a floor 64 below; focal length 200.
    TextureSetup t = Floor(-64);
    Matrix4 view;
    t.PrepareFrame(view, 200, -200, 1);
    // Pixel (100, 50) from the centre: ray (0.5, -0.25, 1) meets the floor at (128, -64, 256).
    const double dx = 100, dy = 50;
    const double U = t.uBase + t.uPerX * dx + t.uPerY * dy;
    const double V = t.vBase + t.vPerX * dx + t.vPerY * dy;
    const double W = t.wBase + t.wPerX * dx + t.wPerY * dy;
    EXPECT_NEAR(-U / W, 128, 1e-9); // s = x
    EXPECT_NEAR(V / W, -256, 1e-9); // t = -z
    EXPECT_EQ(t.depth0, 0);         // the plane's origin point is level with the eye
    EXPECT_EQ(t.depthT, -65536);    // one t step is one unit nearer

    // The same frame number does not recompute.
    view.Translate(0, 10, 0);
    t.PrepareFrame(view, 200, -200, 1);
    EXPECT_NEAR(-(t.uBase + t.uPerX * dx + t.uPerY * dy) / (t.wBase + t.wPerX * dx + t.wPerY * dy), 128,
                1e-9);
}

} // namespace
} // namespace keldo
