// SPDX-License-Identifier: GPL-2.0-or-later
// Closed rooms seen from inside: every pixel of the frame shows a polygon, none the background,
// however the world's polygons were split.
#include "ViewScenes.h"

#include "tool/SampleLevels.h"
#include "views/RenderContext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace keldo {
namespace {

using test::LoadSampleTextures;
using test::PlaceBox;

struct Camera {
    Vector3 eye;
    double yaw, pitch;
};

// Cameras standing at each point, turning full circle and looking up and down.
std::vector<Camera> LookAround(const std::vector<Vector3>& points, int turns) {
    std::vector<Camera> cams;
    for (const Vector3& p : points)
        for (int i = 0; i < turns; ++i)
            cams.push_back({p, i * 8192.0 / turns + 51, (i % 5 - 2) * 350.0});
    return cams;
}

// The frames, at two sizes, in which some pixel shows no polygon.
std::vector<std::string> FramesWithBackground(CKELDODoc& doc, const std::vector<Camera>& cams) {
    std::vector<std::string> open;
    for (const auto& [w, h] : {std::pair{320, 200}, std::pair{643, 411}}) {
        CRenderContext rc;
        rc.SetViewport(0, w, 0, h, doc.textures.paletteEntries.data());
        for (size_t c = 0; c < cams.size(); ++c) {
            rc.eye = cams[c].eye;
            rc.yaw = cams[c].yaw;
            rc.pitch = cams[c].pitch;
            rc.ComputeViewMatrix();
            // The spans are those of a textured frame too. The first frame walks the tree, the
            // others the view's packed copy of it.
            EXPECT_TRUE(rc.RenderWorld(doc.world, false));
            if (rc.coveredTotal != rc.width * rc.height)
                open.push_back(
                    "camera " + std::to_string(c) + " at " + std::to_string(w) + " x " + std::to_string(h) +
                    ": " + std::to_string(rc.width * rc.height - rc.coveredTotal) + " pixels of background");
        }
    }
    return open;
}

TEST(Watertight, SampleLevelFromInside) {
    CKELDODoc doc;
    LoadSampleTextures(doc);
    tool::SampleLevels().front().build(doc);
    const auto cams = LookAround(
        {{0, 0, -500}, {-150, 60, -300}, {100, -40, 100}, {0, 0, 300}, {-200, 40, 700}, {250, 150, 950}}, 8);
    for (const bool optimal : {false, true}) {
        if (optimal)
            doc.world.OptimalRebuild(nullptr, false);
        for (const std::string& f : FramesWithBackground(doc, cams))
            ADD_FAILURE() << (optimal ? "optimal: " : "") << f;
    }
}

// Hollow rooms sharing their walls, some turned, joined by doors as thick as the walls and by
// thicker ones, a pillar and a turned block on a floor: T-junctions on every wall.
TEST(Watertight, RoomsWithDoorsAndPillarsFromInside) {
    CKELDODoc doc;
    LoadSampleTextures(doc);
    for (int z = 0; z < 3; ++z)
        for (int x = 0; x < 3; ++x)
            PlaceBox(doc, {x * 240.0, 0, z * 240.0}, {256, 128, 256}, BRUSH_ADD, true,
                     (x + z) % 4 == 1 ? 1024 : 0);
    for (int z = 0; z < 3; ++z)
        for (int x = 0; x < 2; ++x)
            PlaceBox(doc, {x * 240.0 + 120, 0, z * 240.0}, {x == 0 ? 16.0 : 40.0, 96, 64}, BRUSH_SUBTRACT);
    for (int x = 0; x < 3; ++x)
        PlaceBox(doc, {x * 240.0, 0, 120}, {48, 96, 16}, BRUSH_SUBTRACT);
    PlaceBox(doc, {40, 0, 40}, {24, 112, 24}, BRUSH_ADD);
    PlaceBox(doc, {480, -40, 480}, {96, 32, 96}, BRUSH_ADD, false, 512);
    std::vector<Vector3> points;
    for (int z = 0; z < 3; ++z)
        for (int x = 0; x < 3; ++x)
            points.push_back({x * 240.0 - 30 + 10 * z, -10.0 + 7 * x, z * 240.0 + 25});
    const auto cams = LookAround(points, 6);
    for (const bool optimal : {false, true}) {
        if (optimal)
            doc.world.OptimalRebuild(nullptr, false);
        for (const std::string& f : FramesWithBackground(doc, cams))
            ADD_FAILURE() << (optimal ? "optimal: " : "") << f;
    }
}

} // namespace
} // namespace keldo
