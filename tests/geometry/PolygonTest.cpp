// SPDX-License-Identifier: GPL-2.0-or-later
#include "geometry/Polygon.h"
#include "geometry/PolygonColour.h"

#include <cmath>
#include <gtest/gtest.h>
#include <set>
#include <thread>
#include <vector>

namespace keldo {
namespace {

CKeldoPoly Make(std::initializer_list<Vector3> vs) {
    CKeldoPoly p;
    for (const Vector3& v : vs)
        p.AddVertex(v);
    return p;
}

// Counter-clockwise seen from +z, so its normal is +z and its plane z = 0. Tests copy it before
// they reverse or split it.
const CKeldoPoly kUnitSquare = Make({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});

// The order counts, starting vertex included: the same polygon begun at another corner fails. The
// ASSERT leaves only this helper, before the loop could read past the vertices; the calling test
// goes on.
void ExpectVertices(const CKeldoPoly& p, std::initializer_list<Vector3> expected) {
    ASSERT_EQ(p.vertexCount, static_cast<int>(expected.size()));
    int i = 0;
    for (const Vector3& v : expected) {
        EXPECT_NEAR(p.vertices[i].x, v.x, 1e-9) << "vertex " << i;
        EXPECT_NEAR(p.vertices[i].y, v.y, 1e-9) << "vertex " << i;
        EXPECT_NEAR(p.vertices[i].z, v.z, 1e-9) << "vertex " << i;
        ++i;
    }
}

TEST(ComputePlane, WindingGivesNormal) {
    Plane p = ComputePlane(kUnitSquare);
    EXPECT_NEAR(p.normal.z, 1, 1e-12);
    EXPECT_NEAR(p.d, 0, 1e-12);
    CKeldoPoly reversed = kUnitSquare;
    reversed.Reverse();
    EXPECT_NEAR(ComputePlane(reversed).normal.z, -1, 1e-12);
}

TEST(ComputePlane, StraightCornersAndNoiseDoNotDecideTheNormal) {
    // The first vertex lies in the middle of an edge.
    const CKeldoPoly straightFirst = Make({{0.5, 0, 2}, {1, 0, 2}, {1, 1, 2}, {0, 1, 2}, {0, 0, 2}});
    // A split left a corner doubled a hair apart, off the plane: its tiny edge points anywhere.
    const CKeldoPoly doubled = Make({{1, 1e-9, 2 + 1e-9}, {1, 1, 2}, {0, 1, 2}, {0, 0, 2}, {1, 0, 2}});
    // A sliver 100 long and 0.01 wide: every corner is straight within 1e-5.
    const CKeldoPoly sliver = Make({{0, 0, 2}, {100, 0, 2}, {50, 0.01, 2}});
    for (const CKeldoPoly* p : {&straightFirst, &doubled, &sliver}) {
        const Plane plane = ComputePlane(*p);
        EXPECT_NEAR(plane.normal.x, 0, 1e-7);
        EXPECT_NEAR(plane.normal.y, 0, 1e-7);
        EXPECT_NEAR(plane.normal.z, 1, 1e-12);
        // A point's distance is Dot(normal, point) + d, so the plane z = 2 facing up has d = -2.
        EXPECT_NEAR(plane.d, -2, 1e-7);
    }
}

TEST(ComputePlane, DegeneratePolygonsGiveAPlaneEveryPointLiesOn) {
    const Plane none = ComputePlane(CKeldoPoly{});
    EXPECT_EQ(none.normal, (Vector3{0, 0, 0}));
    EXPECT_EQ(none.d, 0);
    // Three equal points have no direction either: whatever the plane holds, it must never put a
    // point on a side, so nothing is ever cut by it.
    const Plane point = ComputePlane(Make({{1, 1, 1}, {1, 1, 1}, {1, 1, 1}}));
    for (const Plane& p : {none, point}) {
        for (const Vector3& v : {Vector3{0, 0, 0}, {1, 1, 1}, {-5000, 3, 9000}})
            EXPECT_EQ(ClassifyPoint(p, v), SIDE_ON);
        CKeldoPoly a = kUnitSquare, b;
        // The first polygon is both the input and the front part. A vertex on the plane goes to
        // both parts, so with all four on it each part comes out whole.
        SplitPolygon(p, a, b);
        ExpectVertices(a, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
        ExpectVertices(b, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    }
}

TEST(ComputePlane, FarFromTheOriginTheObliquePlaneIsExact) {
    // A triangle of a 45-degree face near a corner of a large map.
    const Vector3 n{std::sqrt(0.5), 0, std::sqrt(0.5)};
    const Vector3 o{60000, -60000, 60000};
    // The edges (0, 64, 0) and (-64, 0, 64) have the cross product (4096, 0, 4096), which points
    // along n. They are tiny beside coordinates of 60000, so rounding in the normal or in d would
    // show up in the distances.
    const CKeldoPoly tri = Make({o, o + Vector3{0, 64, 0}, o + Vector3{-64, 0, 64}});
    const Plane plane = ComputePlane(tri);
    EXPECT_NEAR(Dot(plane.normal, n), 1, 1e-15);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(plane.Distance(tri.vertices[i]), 0, 1e-9);
}

TEST(ComputePlane, NoAreaNoPlane) {
    // No vertices, four on one line, only two, and one that is not a number. Comparisons such as
    // "length < limit" are false for NAN, so a check written that way round would let the last one
    // through.
    const CKeldoPoly cases[] = {
        CKeldoPoly{},
        Make({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}),
        Make({{0, 0, 0}, {1, 0, 0}}),
        Make({{0, 0, 0}, {1, 0, 0}, {NAN, 1, 0}}),
    };
    for (const CKeldoPoly& p : cases)
        EXPECT_FALSE(HasPlane(ComputePlane(p)));
    EXPECT_TRUE(HasPlane(ComputePlane(kUnitSquare)));
}

TEST(ClassifyPoint, EpsilonIsInclusive) {
    const Plane plane{{0, 0, 1}, 0};
    // With this normal and d = 0 the distance is z itself, with no rounding, so 0.001 tests the
    // limit exactly.
    EXPECT_EQ(ClassifyPoint(plane, {0, 0, 0.001}), SIDE_ON);
    EXPECT_EQ(ClassifyPoint(plane, {0, 0, -0.001}), SIDE_ON);
    EXPECT_EQ(ClassifyPoint(plane, {0, 0, 0.002}), SIDE_FRONT);
    EXPECT_EQ(ClassifyPoint(plane, {0, 0, -0.002}), SIDE_BACK);
}

TEST(ClassifyPolygon, Codes) {
    const Plane plane{{0, 0, 1}, 0};
    // A vertex on the plane does not count for either side: the other two decide. Only when all
    // lie within 0.001, as in the fourth case, does the direction of the normal choose between the
    // coplanar codes.
    EXPECT_EQ(ClassifyPolygon(plane, Make({{0, 0, 0}, {1, 0, 0.2}, {0, 1, 0.3}})), POLY_FRONT);
    EXPECT_EQ(ClassifyPolygon(plane, Make({{0, 0, 0}, {1, 0, -0.2}, {0, 1, -0.3}})), POLY_BACK);
    EXPECT_EQ(ClassifyPolygon(plane, Make({{0, 0, -1}, {1, 0, 1}, {0, 1, 1}})), POLY_SPANNING);
    EXPECT_EQ(ClassifyPolygon(plane, Make({{0, 0, 0.0005}, {1, 0, 0}, {1, 1, -0.0009}, {0, 1, 0}})),
              POLY_COPLANAR_SAME);
    CKeldoPoly flipped = kUnitSquare;
    flipped.Reverse();
    EXPECT_EQ(ClassifyPolygon(plane, flipped), POLY_COPLANAR_OPPOSITE);
    // A polygon without vertices also gives POLY_SPANNING, so that code alone does not prove there
    // is something to cut.
    EXPECT_EQ(ClassifyPolygon(plane, CKeldoPoly{}), POLY_SPANNING);
}

TEST(SplitPolygon, OrdinarySplitKeepsRotationalOrder) {
    CKeldoPoly front = kUnitSquare, back;
    front.colour = 77;
    front.texture.xOffset = 8;
    // The front is x > 0.5. Vertex 0 lies behind, so the front part starts with the cut point on
    // the first edge, while the back part still starts with vertex 0. The colour and texture must
    // reach the back part too.
    SplitPolygon({{1, 0, 0}, -0.5}, front, back);
    ExpectVertices(front, {{0.5, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0.5, 1, 0}});
    ExpectVertices(back, {{0, 0, 0}, {0.5, 0, 0}, {0.5, 1, 0}, {0, 1, 0}});
    EXPECT_EQ(back.colour, 77);
    EXPECT_EQ(back.texture.xOffset, 8);
}

TEST(SplitPolygon, TouchingVertexGoesToBothWithoutNewVertices) {
    CKeldoPoly tri = Make({{0, 0, 0}, {1, -1, 0}, {1, 1, 0}}), back;
    SplitPolygon({{-1, 0, 0}, 0}, tri, back); // front is x < 0: only the first vertex touches
    // A part can come back with one vertex, so callers must check vertexCount before they use it
    // as a polygon.
    ExpectVertices(tri, {{0, 0, 0}});
    ExpectVertices(back, {{0, 0, 0}, {1, -1, 0}, {1, 1, 0}});
}

TEST(SplitPolygon, AllOnOneSide) {
    CKeldoPoly p = kUnitSquare, back;
    SplitPolygon({{1, 0, 0}, 5}, p, back);
    EXPECT_EQ(p.vertexCount, 4);
    EXPECT_EQ(back.vertexCount, 0);
}

TEST(SplitPolygon, NeverExceedsCapacity) {
    // A 32-gon with one vertex behind the plane would need 33 vertices in its front part.
    CKeldoPoly circle;
    for (int i = 0; i < kMaxPolyVertices; ++i) {
        const double a = 2 * M_PI * i / kMaxPolyVertices;
        circle.AddVertex({std::cos(a), std::sin(a), 0});
    }
    CKeldoPoly back;
    // The neighbours of vertex 0 have x = cos(11.25 degrees), about 0.981, and stay in front. The
    // back part is vertex 0 and two cut points. The front would be 31 + 2 = 33, so one is left
    // out, and the loop checks that none of those kept lies behind the plane.
    SplitPolygon({{-1, 0, 0}, 0.999}, circle, back); // only vertex 0 (x = 1) lies behind x = 0.999
    EXPECT_EQ(circle.vertexCount, kMaxPolyVertices);
    EXPECT_EQ(back.vertexCount, 3);
    for (int i = 0; i < circle.vertexCount; ++i)
        EXPECT_LE(circle.vertices[i].x, 0.999 + 1e-9);
}

TEST(BaseSquare, CentredOnThePointNearestAndFacingThePlane) {
    const Plane plane{{0, 0, 1}, -5};
    CKeldoPoly sq = BaseSquare(plane, {10, 20, 99}, 100);
    // The plane is z = 5, so the centre is (10, 20, 5). The size is half the side: x runs from 10
    // - 100 to 10 + 100 and y from 20 - 100 to 20 + 100.
    ExpectVertices(sq, {{110, -80, 5}, {110, 120, 5}, {-90, 120, 5}, {-90, -80, 5}});
    Plane back = ComputePlane(sq);
    EXPECT_NEAR(back.normal.z, 1, 1e-12);
    EXPECT_NEAR(back.d, -5, 1e-9);
    // The same plane facing the other way has both the normal and d negated.
    Plane flipped = ComputePlane(BaseSquareFlipped(plane, {10, 20, 99}, 100));
    EXPECT_NEAR(flipped.normal.z, -1, 1e-12);
    EXPECT_NEAR(flipped.d, 5, 1e-9);
}

TEST(BaseSquare, ObliquePlanesKeepTheFullSizeAnywhere) {
    const double r = std::sqrt(0.5);
    const Vector3 normals[] = {{1, 0, 0}, {0, -1, 0}, {0.6, 0.8, 0}, {r, 0, r}, {0.48, 0.6, 0.64}};
    const Vector3 places[] = {{0, 0, 0}, {4096, -4096, 4096}, {-65536, 65536, 65536}};
    for (const Vector3& n : normals)
        for (const Vector3& at : places) {
            // The 37 puts the point at that distance in front of the plane, so the square's centre
            // must be found by projection and is not the point itself.
            const Plane plane{n, -Dot(n, at) + 37};
            const CKeldoPoly sq = BaseSquare(plane, at, 64);
            const Plane back = ComputePlane(sq);
            EXPECT_NEAR(Dot(back.normal, n), 1, 1e-9);
            EXPECT_NEAR(back.d, plane.d, 1e-6);
            // A true square of side 128 around the point of the plane nearest `at`.
            const Vector3 centre = at - n * plane.Distance(at);
            // Equal sides alone would also fit a rhombus; corners equally far from the centre, at
            // half the diagonal of 64 * sqrt(2), make it a square.
            for (int i = 0; i < 4; ++i) {
                EXPECT_NEAR(Length(sq.vertices[(i + 1) % 4] - sq.vertices[i]), 128, 1e-9);
                EXPECT_NEAR(Length(sq.vertices[i] - centre), 64 * std::sqrt(2.0), 1e-9);
            }
        }
}

TEST(PolygonColour, CoversExactly4To253AndRepeatsAfterReseeding) {
    SeedPolygonColours(1);
    std::set<int> seen;
    std::vector<int> first;
    for (int i = 0; i < 20000; ++i) {
        first.push_back(NextPolygonColour());
        seen.insert(first.back());
    }
    // 4 to 253 is 250 values, so this count together with both ends proves there are no gaps.
    // 20000 draws are about 80 for each value, enough for none to be missed by chance.
    EXPECT_EQ(seen.size(), 250u);
    EXPECT_EQ(*seen.begin(), 4);
    EXPECT_EQ(*seen.rbegin(), 253);
    // The generator keeps its state between calls, so only seeding again with the same number
    // starts the sequence over.
    SeedPolygonColours(1);
    for (int c : first)
        ASSERT_EQ(NextPolygonColour(), c);
    SeedPolygonColours(2);
    std::vector<int> other(8);
    for (int& c : other)
        c = NextPolygonColour();
    EXPECT_NE(other, std::vector<int>(first.begin(), first.begin() + 8));
}

} // namespace
} // namespace keldo

namespace keldo {
namespace {

TEST(TextureName, OneHandlePerNameFromAnyThread) {
    // The second name is put together at run time, so the two cannot be equal merely because the
    // compiler merged equal literals.
    const TextureName a("brick1"), b(std::string("brick") + "1"), c("BRICK1");
    EXPECT_EQ(a, b); // the same text, one handle
    EXPECT_FALSE(a == c); // names keep their case
    EXPECT_EQ(a.str(), "brick1");
    EXPECT_TRUE(TextureName("").empty());
    EXPECT_EQ(TextureName().str(), "");
    // Made at once on several threads, a name still has one handle.
    std::vector<TextureName> made(8);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < made.size(); ++i)
        threads.emplace_back([&made, i] { made[i] = TextureName("threaded_name"); });
    // All threads must be joined before the names are read, and before the vector they write to
    // goes away.
    for (std::thread& t : threads)
        t.join();
    for (const TextureName& n : made)
        EXPECT_EQ(n, made[0]);
}

} // namespace
} // namespace keldo
