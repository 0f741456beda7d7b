// SPDX-License-Identifier: GPL-2.0-or-later
#include "CsgScene.h"

#include "csg/SolidQueries.h"

#include <gtest/gtest.h>

#include <cmath>

namespace keldo::test {
namespace {

// A room: a 512 x 256 x 512 box with a 448 x 192 x 448 hole inside it, so 32-unit walls.
struct Room {
    Scene s;
    Room() {
        s.Apply({{0, 0, 0}, {512, 256, 512}});
        s.Apply({{0, 0, 0}, {448, 192, 448}, BRUSH_SUBTRACT});
    }
};

TEST(SolidQueries, PointsInTheRoomItsWallsAndOutside) {
    Room room;
    const SolidTree tree(room.s.world.root);
    EXPECT_FALSE(tree.PointInSolid({0, 0, 0}));    // the room
    EXPECT_TRUE(tree.PointInSolid({240, 0, 0}));   // inside the wall
    EXPECT_TRUE(tree.PointInSolid({0, 112, 0}));   // in the ceiling
    EXPECT_FALSE(tree.PointInSolid({0, 0, -500})); // the camera's default place, outside
    EXPECT_FALSE(SolidTree(nullptr).PointInSolid({0, 0, 0})) << "an empty world holds no solid";
}

TEST(SolidQueries, RaysAndSegmentsStopAtTheFirstSolid) {
    Room room;
    const SolidTree tree(room.s.world.root);
    // From the room's middle toward +x the wall starts at x = 224.
    EXPECT_NEAR(tree.DistanceToSolid({0, 0, 0}, {1, 0, 0}, 10000), 224, 1e-6);
    // A ray with a longer direction measures in units of it.
    EXPECT_NEAR(tree.DistanceToSolid({0, 0, 0}, {0, 0, 2}, 10000), 112, 1e-6);
    // From outside, the outer face at z = -256 comes first.
    EXPECT_NEAR(tree.DistanceToSolid({0, 0, -500}, {0, 0, 1}, 10000), 244, 1e-6);
    EXPECT_LT(tree.DistanceToSolid({0, 0, -500}, {0, 0, -1}, 10000), 0) << "away from the level";
    EXPECT_LT(tree.DistanceToSolid({0, 0, 0}, {1, 0, 0}, 100), 0) << "the wall is beyond the reach";
    EXPECT_EQ(tree.DistanceToSolid({240, 0, 0}, {1, 0, 0}, 100), 0) << "starting in solid";

    EXPECT_TRUE(tree.SegmentClear({-100, -50, -100}, {100, 50, 100}));
    EXPECT_FALSE(tree.SegmentClear({0, 0, 0}, {0, 0, -500}));
    // Ending on the floor (y = -96) is still clear: an entity standing on it is seen.
    EXPECT_TRUE(tree.SegmentClear({0, 50, 0}, {100, -96, 100}));
}

TEST(SolidQueries, AgreeWithTheTrueSolidOfRandomScenes) {
    unsigned seed = 777;
    auto next = [&seed](int n) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 16) % static_cast<unsigned>(n));
    };
    int solidPoints = 0, hits = 0;
    for (int scene = 0; scene < 6; ++scene) {
        Scene s;
        for (int i = 0; i < 7; ++i) {
            BoxSpec b;
            b.centre = {64.0 * (next(5) - 2), 64.0 * (next(3) - 1), 64.0 * (next(5) - 2)};
            b.size = {64.0 * (2 + next(3)), 64.0 * (2 + next(2)), 64.0 * (2 + next(3))};
            b.operation = i > 0 && next(3) == 0 ? BRUSH_SUBTRACT : BRUSH_ADD;
            b.yaw = next(4) == 0 ? 1024 : 0;
            s.Apply(b);
        }
        const SolidTree tree(s.world.root);
        for (int k = 0; k < 300; ++k) {
            const Vector3 p{next(640) - 320.5, next(400) - 200.5, next(640) - 320.5};
            const std::optional<bool> truth = TrueSolid(s, p);
            if (truth) {
                EXPECT_EQ(tree.PointInSolid(p), *truth) << "scene " << scene << " point " << k;
                solidPoints += *truth;
            }
        }
        // Along a ray the first solid point found is solid, and the points before it are not.
        for (int k = 0; k < 40; ++k) {
            const Vector3 from{next(640) - 320.5, next(400) - 200.5, next(640) - 320.5};
            if (tree.PointInSolid(from))
                continue;
            Vector3 dir{next(200) - 100.0, next(200) - 100.0, next(200) - 100.0};
            dir = dir * (1.0 / std::sqrt(Dot(dir, dir) + 1e-12));
            const double hit = tree.DistanceToSolid(from, dir, 2000);
            const double end = hit < 0 ? 2000 : hit;
            for (double t = 1; t < end - 1; t += 7)
                EXPECT_FALSE(TrueSolid(s, from + dir * t).value_or(false)) << "scene " << scene << " t " << t;
            if (hit >= 0) {
                ++hits;
                EXPECT_TRUE(TrueSolid(s, from + dir * (hit + 0.5)).value_or(true)) << "scene " << scene;
            }
            EXPECT_EQ(tree.SegmentClear(from, from + dir * 2000), hit < 0);
        }
    }
    // The scenes are not trivially empty or full.
    EXPECT_GT(solidPoints, 200);
    EXPECT_GT(hits, 30);
}

TEST(SolidQueries, TheCacheFollowsTheTreesRevision) {
    Room room;
    SolidTreeCache cache;
    CConstructiveBsp& world = room.s.world;
    const SolidTree& first = cache.For(world.root, world.revision());
    const size_t nodes = first.NodeCount();
    EXPECT_GT(nodes, 0u);
    EXPECT_EQ(&cache.For(world.root, world.revision()), &first);
    EXPECT_FALSE(first.PointInSolid({0, 0, 0}));
    // Filling the room changes the tree, and the cache sees it.
    room.s.Apply({{0, 0, 0}, {512, 256, 512}});
    EXPECT_TRUE(cache.For(world.root, world.revision()).PointInSolid({0, 0, 0}));
}

} // namespace
} // namespace keldo::test
