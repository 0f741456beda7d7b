// SPDX-License-Identifier: GPL-2.0-or-later
#include "CsgScene.h"

#include "brushes/PrimitiveValues.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <numbers>

namespace keldo::test {
namespace {

const Vector3 kCube{128, 128, 128};

enum class Build { Incremental, Quick, Optimal };

void Rebuild(Scene& s, Build how, bool water = false) {
    if (how == Build::Quick)
        s.world.QuickRebuild(nullptr, water);
    else if (how == Build::Optimal)
        s.world.OptimalRebuild(nullptr, water);
}

const char* Name(Build how) {
    return how == Build::Incremental ? "incremental" : how == Build::Quick ? "quick" : "optimal";
}

// Builds the scene brush by brush (checking the surface after each), then by both rebuilds.
void ExpectAllBuilds(const std::vector<BoxSpec>& specs, const std::string& label) {
    Scene s;
    for (size_t i = 0; i < specs.size(); ++i) {
        s.Apply(specs[i]);
        ExpectSurface(s, label + " after brush " + std::to_string(i));
    }
    s.world.QuickRebuild(nullptr, false);
    ExpectSurface(s, label + " quick");
    s.world.OptimalRebuild(nullptr, false);
    ExpectSurface(s, label + " optimal");
}

int VisibleOf(const Scene& s, int id) {
    int n = 0;
    for (const BspNode* p : VisiblePolygons(s.world))
        n += p->nBid == id;
    return n;
}

TEST(CsgStatistics, OneBoxInAnEmptyWorld) {
    Scene s;
    s.Apply({{0, 0, 0}, kCube});
    s.world.CollectStatistics();
    EXPECT_EQ(s.world.insertedCount, 6);
    EXPECT_EQ(s.world.splitCount, 0);
    EXPECT_EQ(s.world.totalCount, 6);
    EXPECT_EQ(s.world.nodeCount, 6);
    EXPECT_EQ(s.world.coplanarCount, 0);
}

TEST(CsgStatistics, OptimalRebuildCountsTheVisiblePiecesAsSplits) {
    // A slab with a square shaft through it, counted by hand: the top and the bottom each keep
    // the 4 pieces around the hole that the shaft's 4 walls cut, the 4 sides stay whole, and
    // each shaft wall keeps the 1 piece inside the slab: 16 pieces, none of them cut again when
    // the tree is built (every piece lies on one side of every other piece's plane).
    Scene s;
    s.Add({{0, 0, 0}, {256, 128, 256}});
    s.Add({{0, 0, 0}, {64, 256, 64}, BRUSH_SUBTRACT});
    s.world.OptimalRebuild(nullptr, false);
    s.world.CollectStatistics();
    EXPECT_EQ(s.world.insertedCount, 0); // nothing was inserted: every piece counts as a split
    EXPECT_EQ(s.world.splitCount, 16);
    EXPECT_EQ(s.world.nodeCount + s.world.coplanarCount, 16);
    EXPECT_EQ(s.world.totalCount, s.world.nodeCount); // only visible pieces are kept
}

TEST(CsgStatistics, EmptyTreeIsAllZero) {
    CConstructiveBsp t;
    t.CollectStatistics();
    EXPECT_EQ(t.nodeCount + t.coplanarCount + t.insertedCount + t.splitCount + t.totalCount, 0);
}

TEST(Csg, SubtractFromEmptyWorldChangesNothing) {
    Scene s;
    s.Apply({{0, 0, 0}, kCube, BRUSH_SUBTRACT});
    EXPECT_EQ(s.world.root, nullptr);
    EXPECT_EQ(s.world.insertedCount, 0);
}

TEST(Csg, UnknownOperationDoesNothing) {
    Scene s;
    CKeldoBrush& b = s.Add({{0, 0, 0}, kCube});
    b.operation = 2;
    s.world.ApplyBrush(b, b.id);
    EXPECT_EQ(s.world.root, nullptr);
}

// The edge cases of the CSG, each built incrementally, by a quick and by an optimal rebuild.
struct SceneCase {
    const char* name;
    std::vector<BoxSpec> specs;
};

class CsgScenes : public ::testing::TestWithParam<SceneCase> {};

TEST_P(CsgScenes, SurfaceIsTheBoundaryOfTheSolid) {
    ExpectAllBuilds(GetParam().specs, GetParam().name);
}

const BoxSpec kRoom{{0, 0, 0}, {256, 128, 256}, BRUSH_ADD, true};

INSTANTIATE_TEST_SUITE_P(
    Cases, CsgScenes,
    ::testing::Values(
        SceneCase{"one box", {{{0, 0, 0}, kCube}}},
        SceneCase{"two boxes sharing a face", {{{0, 0, 0}, kCube}, {{128, 0, 0}, kCube}}},
        SceneCase{"box inside a larger box", {{{0, 0, 0}, {256, 256, 256}}, {{0, 0, 0}, kCube}}},
        SceneCase{
            "add, subtract inside, add inside that",
            {{{0, 0, 0}, {512, 512, 512}}, {{0, 0, 0}, {256, 256, 256}, BRUSH_SUBTRACT}, {{0, 0, 0}, kCube}}},
        SceneCase{"add, add inside, subtract over it",
                  {{{0, 0, 0}, {512, 512, 512}},
                   {{64, 0, 0}, kCube},
                   {{0, 0, 0}, {256, 256, 256}, BRUSH_SUBTRACT}}},
        SceneCase{"notch", {{{0, 0, 0}, {256, 256, 256}}, {{128, 128, 0}, kCube, BRUSH_SUBTRACT}}},
        SceneCase{"swallowing subtract, then a box added inside",
                  {{{0, 0, 0}, {256, 256, 256}},
                   {{0, 0, 0}, {512, 512, 512}, BRUSH_SUBTRACT},
                   {{0, 0, 0}, {64, 64, 64}}}},
        SceneCase{"swallowing subtract, then a box subtracted inside",
                  {{{0, 0, 0}, {256, 256, 256}},
                   {{0, 0, 0}, {512, 512, 512}, BRUSH_SUBTRACT},
                   {{0, 0, 0}, {64, 64, 64}, BRUSH_SUBTRACT}}},
        SceneCase{"hollow room overlapping a turned hollow room",
                  {kRoom, {{128, 0, 64}, {256, 128, 256}, BRUSH_ADD, true, 1024}}},
        SceneCase{"boxes touching with partly overlapping faces",
                  {{{0, 0, 0}, kCube}, {{128, 64, 32}, kCube}}},
        SceneCase{"pillar from floor to ceiling of a hollow room", {kRoom, {{0, 0, 0}, {32, 96, 32}}}},
        SceneCase{"rooms sharing a wall with a door",
                  {kRoom,
                   {{240, 0, 0}, {256, 128, 256}, BRUSH_ADD, true},
                   {{120, -16, 0}, {64, 96, 64}, BRUSH_SUBTRACT}}},
        SceneCase{"turned box through a hollow room",
                  {kRoom, {{0, 0, 0}, {64, 96, 400}, BRUSH_ADD, false, 1024}}},
        // Faces lying exactly on other faces.
        SceneCase{"doorway as thick as its wall",
                  {{{0, 0, 0}, {16, 128, 256}}, {{0, -16, 0}, {16, 96, 64}, BRUSH_SUBTRACT}}},
        SceneCase{"room door as thick as the room's wall",
                  {kRoom, {{120, 0, 0}, {16, 96, 64}, BRUSH_SUBTRACT}}},
        SceneCase{"notch flush with two faces",
                  {{{0, 0, 0}, {256, 256, 256}}, {{96, 96, 0}, {64, 64, 128}, BRUSH_SUBTRACT}}},
        SceneCase{"box added flush with another", {{{0, 0, 0}, kCube}, {{32, 32, 0}, {64, 64, 128}}}},
        SceneCase{"box added flush inside a notch",
                  {{{0, 0, 0}, {256, 256, 256}},
                   {{96, 96, 0}, {64, 64, 128}, BRUSH_SUBTRACT},
                   {{96, 96, 0}, {64, 64, 64}}}},
        SceneCase{"two rooms sharing a wall with a flush doorway",
                  {kRoom,
                   {{240, 0, 0}, {256, 128, 256}, BRUSH_ADD, true},
                   {{120, 0, 0}, {16, 96, 64}, BRUSH_SUBTRACT}}},
        SceneCase{"flush boxes turned 45 degrees",
                  {{{0, 0, 0}, kCube, BRUSH_ADD, false, 1024},
                   {{0, 32, 0}, {128, 64, 64}, BRUSH_ADD, false, 1024}}},
        SceneCase{"turned wall with a doorway as thick as the wall",
                  {{{0, 0, 0}, {16, 128, 256}, BRUSH_ADD, false, 1024},
                   {{0, -16, 0}, {16, 96, 64}, BRUSH_SUBTRACT, false, 1024}}},
        SceneCase{"subtraction flush over a box, then the box again",
                  {{{0, 0, 0}, kCube}, {{0, 0, 0}, kCube, BRUSH_SUBTRACT}, {{0, 0, 0}, kCube}}},
        // Entity brushes: the world is the solid of the world brushes alone.
        SceneCase{"trigger filling a hollow room",
                  {kRoom, {{0, 0, 0}, {224, 96, 224}, BRUSH_ADD, false, 0, 16, 0}}},
        SceneCase{"trigger overlapping two rooms and their wall",
                  {kRoom,
                   {{240, 0, 0}, {256, 128, 256}, BRUSH_ADD, true},
                   {{120, 0, 0}, {192, 64, 96}, BRUSH_ADD, false, 0, 16, 0},
                   {{120, 0, 0}, {16, 96, 64}, BRUSH_SUBTRACT}}},
        SceneCase{"door in the doorway of two rooms",
                  {kRoom,
                   {{240, 0, 0}, {256, 128, 256}, BRUSH_ADD, true},
                   {{120, -16, 0}, {64, 96, 64}, BRUSH_SUBTRACT},
                   {{120, -16, 0}, {16, 96, 64}, BRUSH_ADD, false, 0, 16, 2}}},
        SceneCase{"entity brush first, then the room",
                  {{{0, 0, 0}, {64, 64, 64}, BRUSH_ADD, false, 0, 16, 0}, kRoom}},
        SceneCase{"subtractive entity brush through a wall",
                  {kRoom, {{128, 0, 0}, {64, 64, 64}, BRUSH_SUBTRACT, false, 0, 16, 1}}}),
    [](const ::testing::TestParamInfo<SceneCase>& info) {
        std::string n = info.param.name;
        for (char& c : n)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return n;
    });

TEST(Csg, TwoBoxesSharingAFaceLoseBothTouchingFaces) {
    for (Build how : {Build::Incremental, Build::Quick, Build::Optimal}) {
        Scene s;
        s.Apply({{0, 0, 0}, kCube});
        s.Apply({{128, 0, 0}, kCube});
        Rebuild(s, how);
        for (const BspNode* p : VisiblePolygons(s.world))
            for (int i = 0; i < p->poly.vertexCount; ++i)
                EXPECT_FALSE(std::fabs(p->poly.vertices[i].x - 64) < 1e-6 &&
                             std::fabs(p->plane.normal.x) > 0.99)
                    << Name(how);
        EXPECT_GT(VisibleOf(s, s.brushes[0]->id), 0) << Name(how);
        EXPECT_GT(VisibleOf(s, s.brushes[1]->id), 0) << Name(how);
    }
}

TEST(Csg, BoxInsideALargerBoxIsDroppedOrHidden) {
    Scene s;
    s.Apply({{0, 0, 0}, {256, 256, 256}});
    s.Apply({{0, 0, 0}, kCube});
    const int inner = s.brushes[1]->id;
    // Incremental and quick: the faces never enter the tree.
    s.world.QuickRebuild(nullptr, false);
    for (const BspNode* p : VisiblePolygons(s.world))
        EXPECT_NE(p->nBid, inner);
    s.world.CollectStatistics();
    EXPECT_EQ(s.world.nodeCount, 6);
    s.world.OptimalRebuild(nullptr, false);
    EXPECT_EQ(VisibleOf(s, inner), 0);
    EXPECT_EQ(VisibleOf(s, s.brushes[0]->id), 6);
}

TEST(Csg, OrderDecidesWhetherTheInnerBoxIsCarved) {
    for (Build how : {Build::Incremental, Build::Quick, Build::Optimal}) {
        Scene s; // A, S inside it, B inside S: B stands in the hollow
        s.Apply({{0, 0, 0}, {512, 512, 512}});
        s.Apply({{0, 0, 0}, {256, 256, 256}, BRUSH_SUBTRACT});
        s.Apply({{0, 0, 0}, kCube});
        Rebuild(s, how);
        EXPECT_EQ(VisibleOf(s, s.brushes[2]->id), 6) << Name(how);

        Scene t; // A, B, S: S carves B away where it covers it
        t.Apply({{0, 0, 0}, {512, 512, 512}});
        t.Apply({{0, 0, 0}, kCube});
        t.Apply({{0, 0, 0}, {256, 256, 256}, BRUSH_SUBTRACT});
        Rebuild(t, how);
        EXPECT_EQ(VisibleOf(t, t.brushes[1]->id), 0) << Name(how);
    }
}

TEST(Csg, SwallowedWorldTakesTheSubtractiveState) {
    // Box, a subtraction swallowing it, then a small box: added it is seen, subtracted nothing is.
    for (int op : {BRUSH_ADD, BRUSH_SUBTRACT}) {
        Scene s;
        s.Apply({{0, 0, 0}, {256, 256, 256}});
        s.Apply({{0, 0, 0}, {512, 512, 512}, BRUSH_SUBTRACT});
        s.Apply({{0, 0, 0}, {64, 64, 64}, op});
        EXPECT_EQ(VisiblePolygons(s.world).size(), op == BRUSH_ADD ? 6u : 0u);
    }
}

TEST(Csg, WaterLeavesTheRebuildsUnlessAsked) {
    for (Build how : {Build::Quick, Build::Optimal}) {
        Scene s;
        s.Apply({{0, 0, 0}, kCube});
        CKeldoBrush& water = s.Apply({{256, 0, 0}, kCube});
        water.name = "*water1";
        s.world.ApplyBrush(water, water.id); // the Add command does not look at the name
        EXPECT_GT(VisibleOf(s, water.id), 0);
        Rebuild(s, how, false);
        EXPECT_EQ(VisibleOf(s, water.id), 0) << Name(how);
        ExpectSurface(s, "without water");
        Rebuild(s, how, true);
        EXPECT_EQ(VisibleOf(s, water.id), 6) << Name(how);
        ExpectSurface(s, "with water", true);
    }
}

// An entity's brushes, added or subtracted, first or last, leave the world as its own brushes
// make it.
TEST(Csg, EntityBrushesNeitherFillNorCarveTheWorld) {
    for (Build how : {Build::Incremental, Build::Quick, Build::Optimal}) {
        Scene s;
        CKeldoBrush& first = s.Apply({{0, 0, 0}, kCube, BRUSH_ADD, false, 0, 16, 0});
        s.Apply({{512, 0, 0}, kCube});
        CKeldoBrush& carver = s.Apply({{512, 0, 0}, {64, 256, 64}, BRUSH_SUBTRACT, false, 0, 16, 1});
        CKeldoBrush& filler = s.Apply({{512, 0, 0}, {256, 64, 64}, BRUSH_ADD, false, 0, 16, 1});
        Rebuild(s, how);
        EXPECT_EQ(VisibleOf(s, first.id), 0) << Name(how);
        EXPECT_EQ(VisibleOf(s, carver.id), 0) << Name(how);
        EXPECT_EQ(VisibleOf(s, filler.id), 0) << Name(how);
        EXPECT_EQ(VisiblePolygons(s.world).size(), 6u) << Name(how);
    }
}

TEST(Csg, InvisibleBrushesAreLeftOut) {
    Scene s;
    s.Add({{0, 0, 0}, kCube});
    s.Add({{0, 0, 0}, {64, 256, 64}, BRUSH_SUBTRACT}).flags = 0;
    s.world.QuickRebuild(nullptr, false);
    EXPECT_EQ(VisiblePolygons(s.world).size(), 6u);
}

TEST(Csg, RelinkFindsBrushesByIdAfterADeletion) {
    Scene s;
    s.Add({{0, 0, 0}, kCube});
    s.Add({{512, 0, 0}, kCube});
    s.Add({{1024, 0, 0}, kCube});
    s.world.QuickRebuild(nullptr, false);
    CKeldoBrush* gone = s.brushes[1].get();
    gone->Unlink();
    s.world.RelinkBrushes(s.brushes[0].get());
    for (const BspNode* p : VisiblePolygons(s.world)) {
        if (p->nBid == gone->id)
            EXPECT_EQ(p->brush, nullptr);
        else
            ASSERT_TRUE(p->brush && p->brush->id == p->nBid);
    }
}

TEST(Csg, ProgressStepsOncePerVisitedBrush) {
    struct Counter : Progress {
        int steps = 0;
        void Step() override { ++steps; }
    } progress;
    Scene s;
    s.Add({{0, 0, 0}, kCube});
    s.Add({{512, 0, 0}, kCube}).name = "*lava";
    s.Add({{1024, 0, 0}, kCube}).flags = 0;
    s.world.QuickRebuild(&progress, false);
    EXPECT_EQ(progress.steps, 2);
    progress.steps = 0;
    s.world.OptimalRebuild(&progress, false);
    // Two passes over the visited brushes, then one step per partition (one per node).
    s.world.CollectStatistics();
    EXPECT_EQ(progress.steps, 2 * 2 + s.world.nodeCount);
}

// Brushes without polygons, with degenerate polygons or with zero scale contribute nothing.
TEST(Csg, BadBrushesPassThroughEveryOperation) {
    for (Build how : {Build::Incremental, Build::Quick, Build::Optimal}) {
        Scene s;
        s.Apply({{0, 0, 0}, kCube});
        CKeldoBrush& empty = s.Add({{0, 0, 0}, kCube});
        empty.SetPolygonCount(0);
        CKeldoBrush& flat = s.Add({{0, 0, 0}, kCube, BRUSH_SUBTRACT});
        flat.scale[0] = {0, 1, 1};
        // A closed cube, clear of the box, with three polygons more that enclose nothing: they are
        // skipped.
        CKeldoBrush& odd = s.Add({{0, 0, 96}, kCube, BRUSH_SUBTRACT});
        const std::vector<CKeldoPoly> cube(odd.polys.begin(), odd.polys.begin() + odd.polyCount);
        odd.SetPolygonCount(9);
        std::copy(cube.begin(), cube.end(), odd.polys.begin());
        odd.polys[6] = odd.polys[7] = odd.polys[8] = cube[0];
        odd.polys[6].vertexCount = 2;                        // a line
        odd.polys[7].vertices[1] = odd.polys[7].vertices[0]; // collapsed corners
        odd.polys[7].vertices[2] = odd.polys[7].vertices[0];
        odd.polys[8].vertexCount = 0;
        for (size_t i = 1; i < s.brushes.size(); ++i)
            s.world.ApplyBrush(*s.brushes[i], s.brushes[i]->id);
        Rebuild(s, how);
        for (const BspNode* p : VisiblePolygons(s.world)) {
            ASSERT_TRUE(std::isfinite(p->plane.normal.x) && std::isfinite(p->plane.d)) << Name(how);
            for (int i = 0; i < p->poly.vertexCount; ++i)
                ASSERT_TRUE(std::isfinite(p->poly.vertices[i].x)) << Name(how);
        }
        s.world.CollectStatistics();
        EXPECT_GT(s.world.totalCount, 0) << Name(how);
    }
}

// A doorway exactly as thick as a wall of the hollow room, through one of its four walls.
BoxSpec DoorThroughWall(const BoxSpec& room, int wall) {
    const Vector3 half = room.size * 0.5;
    const double along = wall & 1 ? 1.0 : -1.0;
    Vector3 local{0, room.wall + 32 - half.y, 0};
    BoxSpec door;
    if (wall & 2) {
        local.x = along * (half.x - room.wall / 2);
        door.size = {room.wall, 64, 64};
    } else {
        local.z = along * (half.z - room.wall / 2);
        door.size = {64, 64, room.wall};
    }
    // The room's turn about its centre, as its brush has it.
    const double t = room.yaw * std::numbers::pi / 4096.0, c = std::cos(t), sn = std::sin(t);
    door.centre = room.centre + Vector3{c * local.x - sn * local.z, local.y, sn * local.x + c * local.z};
    door.operation = BRUSH_SUBTRACT;
    door.yaw = room.yaw;
    return door;
}

// Scenes of boxes on a coarse grid, some turned, some hollow, added and subtracted in order: their
// faces often lie on each other, and some subtractions are doorways as thick as a wall.
TEST(CsgOracle, RandomGridScenes) {
    unsigned seed = 12345;
    auto next = [&seed](int n) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 16) % static_cast<unsigned>(n));
    };
    // KELDO_CSG_SCENES=N runs more scenes (2000 pass); KELDO_CSG_DUMP=1 prints each scene.
    const char* more = std::getenv("KELDO_CSG_SCENES");
    const int scenes = more ? std::atoi(more) : 24;
    for (int scene = 0; scene < scenes; ++scene) {
        std::vector<BoxSpec> specs;
        for (int i = 0; i < 9; ++i) {
            BoxSpec b;
            b.centre = {64.0 * (next(7) - 3), 64.0 * (next(3) - 1), 64.0 * (next(7) - 3)};
            b.size = {64.0 * (2 + next(3)), 64.0 * (2 + next(2)), 64.0 * (2 + next(3))};
            b.operation = i > 0 && next(3) == 0 ? BRUSH_SUBTRACT : BRUSH_ADD;
            b.hollow = next(4) == 0;
            b.yaw = next(4) == 0 ? 1024 : 0;
            // Some brushes belong to entities: triggers over rooms, doors in their doorways.
            b.entity = next(5) == 0 ? next(3) : -1;
            std::vector<const BoxSpec*> rooms;
            for (const BoxSpec& room : specs)
                if (room.hollow && room.operation == BRUSH_ADD)
                    rooms.push_back(&room);
            if (b.operation == BRUSH_SUBTRACT && !rooms.empty() && next(2) == 0)
                b = DoorThroughWall(*rooms[static_cast<size_t>(next(static_cast<int>(rooms.size())))],
                                    next(4));
            specs.push_back(b);
        }
        if (std::getenv("KELDO_CSG_DUMP"))
            for (auto& b : specs)
                std::printf("scene %d: c(%g %g %g) s(%g %g %g) op %d hollow %d yaw %g entity %d\n", scene,
                            b.centre.x, b.centre.y, b.centre.z, b.size.x, b.size.y, b.size.z, b.operation,
                            b.hollow, b.yaw, b.entity);
        ExpectAllBuilds(specs, "scene " + std::to_string(scene));
    }
}

} // namespace
} // namespace keldo::test
