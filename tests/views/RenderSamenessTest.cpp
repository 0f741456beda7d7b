// SPDX-License-Identifier: GPL-2.0-or-later
// The rasteriser against its frozen reference copy: the same levels, cameras, sizes and modes
// must give the same frame bytes, pixel for pixel.
#include "ReferenceRenderer.h"
#include "ViewScenes.h"

#include "document/Document.h"
#include "tool/SampleLevels.h"
#include "views/RenderContext.h"

#include <gtest/gtest.h>
#include <set>

namespace keldo {
namespace {

using test::LoadSampleTextures;

// n x n hollow rooms 240 apart sharing their walls, doors through the shared walls and every
// third room turned 45 degrees: many small polygons in every direction.
void RoomGrid(CKELDODoc& doc, int n) {
    const char* names[] = {"tech05_1", "brick1", "wood1", "metal2", "sky4", "nosuchtexture"};
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x)
            test::PlaceBox(doc, {x * 240.0, 0, z * 240.0}, {256, 128, 256}, BRUSH_ADD, true,
                           (x + z * n) % 3 == 0 ? 1024 : 0, names[(x + 2 * z) % 6]);
    for (int z = 0; z < n; ++z)
        for (int x = 0; x + 1 < n; ++x)
            test::PlaceBox(doc, {x * 240.0 + 120, 0, z * 240.0}, {32, 96, 64}, BRUSH_SUBTRACT, false, 0,
                           "door01");
    for (int z = 0; z + 1 < n; ++z)
        for (int x = 0; x < n; ++x)
            test::PlaceBox(doc, {x * 240.0, 0, z * 240.0 + 120}, {64, 96, 32}, BRUSH_SUBTRACT, false, 0,
                           "door01");
}

struct Camera {
    Vector3 eye;
    double yaw, pitch, roll;
};

// Renders every camera at every size in both modes, twice each (the second frame must not see
// anything left over from the first), and compares each frame with the reference.
void ExpectSameFrames(CKELDODoc& doc, const std::vector<Camera>& cameras, const char* what,
                      bool expectPicture = true) {
    std::set<int> texturedColours;
    struct Size {
        int w, h;
    };
    for (const Size size : {Size{320, 200}, Size{643, 411}}) {
        CRenderContext rc;
        rc.SetViewport(0, size.w, 0, size.h, doc.textures.paletteEntries.data());
        for (size_t c = 0; c < cameras.size(); ++c) {
            rc.eye = cameras[c].eye;
            rc.yaw = cameras[c].yaw;
            rc.pitch = cameras[c].pitch;
            rc.roll = cameras[c].roll;
            rc.ComputeViewMatrix();
            for (const bool textured : {false, true, true, false}) {
                const std::vector<uint8_t> expected = ReferenceRender(doc.world, rc, textured);
                ASSERT_TRUE(rc.RenderWorld(doc.world, textured));
                ASSERT_EQ(rc.imagePixels.size(), expected.size());
                size_t firstDifference = 0;
                while (firstDifference < expected.size() &&
                       rc.imagePixels[firstDifference] == expected[firstDifference])
                    ++firstDifference;
                ASSERT_EQ(firstDifference, expected.size())
                    << what << ", camera " << c << ", " << size.w << " x " << size.h
                    << (textured ? " textured" : " flat") << ": pixel (" << firstDifference % rc.width << ", "
                    << firstDifference / rc.width << ")";
                if (textured)
                    texturedColours.insert(expected.begin(), expected.end());
            }
        }
    }
    // The scenes must show something: textures at many shades, so a fault has pixels to show in.
    if (expectPicture) {
        EXPECT_GT(texturedColours.size(), 40u) << what;
    }
}

std::vector<Camera> Sweep(const Vector3& centre, double radius, double height, int count) {
    std::vector<Camera> cams;
    for (int i = 0; i < count; ++i) {
        const double yaw = i * 8192.0 / count + 37;
        const double a = yaw * 3.14159265358979 / 4096;
        cams.push_back({{centre.x + radius * std::sin(a), centre.y + height, centre.z - radius * std::cos(a)},
                        yaw,
                        (i % 3 - 1) * 300.0,
                        i % 4 == 0 ? 150.0 : 0.0});
    }
    return cams;
}

TEST(RenderSameness, SampleLevelInsideAndAbove) {
    CKELDODoc doc;
    LoadSampleTextures(doc);
    tool::SampleLevels().front().build(doc);
    std::vector<Camera> cams = {
        {{0, 0, -500}, 0, 0, 0}, // the default camera, looking through the doorway
        {{-100, -40, -300}, 400, -200, 0}, {{0, 100, 700}, 2048, 900, 0}, // under the sky
        {{160, 0, 600}, 0, 0, 0},                                         // close to the spheroid
        {{0, 3000, -2500}, 0, -1200, 0},                                  // above the whole level
        {{0, 64, 300}, 0, 0, 0},                                          // in the doorway
    };
    ExpectSameFrames(doc, cams, "sample level as built");
    doc.world.QuickRebuild(nullptr, false);
    ExpectSameFrames(doc, cams, "sample level after the quick rebuild");
    doc.world.QuickRebuild(nullptr, true);
    ExpectSameFrames(doc, Sweep({0, 0, 300}, 350, 20, 8), "sample level with water");
}

TEST(RenderSameness, RoomGridInsideAboveAndOutside) {
    CKELDODoc doc;
    LoadSampleTextures(doc);
    RoomGrid(doc, 4);
    std::vector<Camera> cams = Sweep({360, 0, 360}, 60, 0, 6);
    for (const Camera& c : Sweep({360, 0, 360}, 1800, 900, 6))
        cams.push_back({c.eye, c.yaw, -500, 0});
    cams.push_back({{360, 0, 360}, 1024, 0, 0});          // looking along a row of doors
    cams.push_back({{-400, 1200, -400}, -1024, -700, 0}); // above a corner to the horizon
    cams.push_back({{360, 1e5, 360}, 0, -2048, 0});       // far above, looking straight down
    cams.push_back({{8000, 0, 360}, 2048, 0, 0});         // far away, facing away
    ExpectSameFrames(doc, cams, "room grid");
    doc.world.OptimalRebuild(nullptr, false);
    ExpectSameFrames(doc, Sweep({360, 30, 360}, 500, 0, 5), "room grid after the optimal rebuild");
}

// The walk keeps what it needs of the tree between frames: every change of the world must show
// in the next frame of a view that has drawn it before.
TEST(RenderSameness, WorldChangedBetweenFrames) {
    CKELDODoc doc;
    LoadSampleTextures(doc);
    tool::SampleLevels().front().build(doc);
    CRenderContext rc;
    rc.SetViewport(0, 320, 0, 200, doc.textures.paletteEntries.data());
    rc.ComputeViewMatrix();
    auto expectSame = [&](const char* what) {
        for (const bool textured : {false, true}) {
            const std::vector<uint8_t> expected = ReferenceRender(doc.world, rc, textured);
            ASSERT_TRUE(rc.RenderWorld(doc.world, textured));
            EXPECT_EQ(rc.imagePixels, expected) << what;
        }
    };
    expectSame("as built");
    const std::vector<uint8_t> before = rc.imagePixels;
    // A pillar added in front of the camera, then carved.
    BoxValues v;
    v.height = 400;
    GenerateBox(v, doc.scratchBrush);
    doc.scratchBrush.name = "metal2";
    doc.scratchBrush.placement.SetIdentity();
    doc.scratchBrush.placement.Translate(0, 0, -200);
    doc.scratchBrush.position[0] = doc.scratchBrush.livePosition[0] = {0, 0, -200};
    doc.OnAddBrush();
    expectSame("after adding a brush");
    EXPECT_NE(rc.imagePixels, before);
    doc.OnSubtractBrush();
    expectSame("after subtracting it again");
    doc.world.QuickRebuild(nullptr, false);
    expectSame("after the quick rebuild");
    doc.world.Clear();
    expectSame("after clearing the world");
    EXPECT_EQ(std::set<int>(rc.imagePixels.begin(), rc.imagePixels.end()), std::set<int>{0});
}

TEST(RenderSameness, EmptyWorld) {
    CKELDODoc doc;
    LoadSampleTextures(doc);
    ExpectSameFrames(doc, {{{0, 0, -500}, 0, 0, 0}}, "empty world", false);
}

} // namespace
} // namespace keldo
