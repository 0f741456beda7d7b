// SPDX-License-Identifier: GPL-2.0-or-later
// The solids the export makes of one convex piece's face lines.

#include "exchange/CompilableSolids.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace keldo {
namespace {

// A face line of the plane through p with outward normal n.
FaceLine Face(Vector3 n, const Vector3& p, const char* texture = "wall") {
    n = n / Length(n);
    const Vector3 a = Cross(n, std::fabs(n.y) < 0.9 ? Vector3{0, 1, 0} : Vector3{1, 0, 0});
    FaceLine f;
    f.points = {{p, p + a, p + Cross(n, a)}};
    f.plane = PlaneThrough(f.points);
    f.texture.name = TextureName(texture);
    return f;
}

// The six faces of the box lo..hi.
std::vector<FaceLine> BoxFaces(const Vector3& lo, const Vector3& hi) {
    return {Face({1, 0, 0}, hi),  Face({-1, 0, 0}, lo), Face({0, 1, 0}, hi),
            Face({0, -1, 0}, lo), Face({0, 0, 1}, hi),  Face({0, 0, -1}, lo)};
}

keldo::Box Bounds(const Vector3& lo, const Vector3& hi) {
    keldo::Box b;
    b.Add(lo);
    b.Add(hi);
    return b;
}

// Whether p lies behind every face of a solid.
bool Inside(const std::vector<FaceLine>& solid, const Vector3& p) {
    for (const FaceLine& f : solid)
        if (f.plane.Distance(p) > 0)
            return false;
    return true;
}

TEST(CompilableSolids, AnEnclosingPieceIsWrittenAsItIsAndARepeatedPlaneOnce) {
    std::vector<FaceLine> faces = BoxFaces({0, 0, 0}, {64, 32, 16});
    faces.push_back(Face({0, 1, 0}, {10, 32, 5}, "again")); // the top again, through other points
    SolidCounts counts;
    const auto solids = CompilableSolids(faces, Bounds({0, 0, 0}, {64, 32, 16}), FaceTexture{}, &counts);
    ASSERT_EQ(solids.size(), 1u);
    EXPECT_EQ(solids[0].size(), 6u);
    EXPECT_EQ(counts.duplicates, 1);
    for (const FaceLine& f : solids[0])
        EXPECT_EQ(f.texture.name.str(), "wall");
}

TEST(CompilableSolids, APieceOpenOnASideIsClosedByTheBounds) {
    std::vector<FaceLine> faces = BoxFaces({0, 0, 0}, {64, 64, 64});
    faces.erase(faces.begin()); // no +x face: open toward +x
    FaceTexture fill;
    fill.name = TextureName("fill");
    SolidCounts counts;
    const auto solids = CompilableSolids(faces, Bounds({0, 0, 0}, {96, 64, 64}), fill, &counts);
    ASSERT_EQ(solids.size(), 1u);
    ASSERT_EQ(solids[0].size(), 6u);
    EXPECT_EQ(counts.closed, 1);
    const FaceLine& closer = solids[0].back();
    EXPECT_EQ(closer.texture.name.str(), "fill");
    EXPECT_NEAR(closer.plane.normal.x, 1, 1e-12);
    EXPECT_NEAR(closer.plane.Distance({96, 10, 10}), 0, 1e-9); // at the bounds
    for (const Vector3& p : closer.points.p)
        EXPECT_EQ(p.x, 96); // whole points on a whole plane
}

TEST(CompilableSolids, PiecesWithoutVolumeGiveNothing) {
    // Two faces in one plane facing each other, and four planes meeting along a line.
    std::vector<FaceLine> flat = BoxFaces({0, 0, 0}, {64, 64, 64});
    flat.push_back(Face({-1, 0, 0}, {64, 0, 0}));
    SolidCounts counts;
    EXPECT_TRUE(CompilableSolids(flat, Bounds({0, 0, 0}, {64, 64, 64}), FaceTexture{}, &counts).empty());
    EXPECT_EQ(counts.dropped, 1);
    const std::vector<FaceLine> wedge = {Face({1, 1, 0}, {0, 0, 0}), Face({-1, 1, 0}, {0, 0, 0}),
                                         Face({0, -1, 0}, {0, 0, 0}), Face({0, 0, 1}, {0, 0, 64})};
    EXPECT_TRUE(CompilableSolids(wedge, Bounds({-64, -64, 0}, {64, 64, 64}), FaceTexture{}).empty());
}

TEST(CompilableSolids, APieceOfMoreThan32FacesIsCutIntoSolidsThatFillIt) {
    // A 40-sided prism of radius 100 about the y axis, 64 high.
    std::vector<FaceLine> prism;
    const int sides = 40;
    for (int i = 0; i < sides; ++i) {
        const double a = 2 * std::numbers::pi * i / sides;
        const Vector3 n{std::cos(a), 0, std::sin(a)};
        prism.push_back(Face(n, n * 100.0));
    }
    prism.push_back(Face({0, 1, 0}, {0, 64, 0}));
    prism.push_back(Face({0, -1, 0}, {0, 0, 0}));
    const auto bounds = Bounds({-100, 0, -100}, {100, 64, 100});
    SolidCounts counts;
    const auto solids = CompilableSolids(prism, bounds, FaceTexture{}, &counts);
    ASSERT_GE(solids.size(), 2u);
    EXPECT_GE(counts.split, 1);
    for (const auto& s : solids) {
        EXPECT_GE(s.size(), 4u);
        EXPECT_LE(s.size(), static_cast<size_t>(kMaxSolidFaces));
    }
    // Every point of the prism lies in exactly one solid, no point outside in any.
    for (double x = -99.5; x < 100; x += 7)
        for (double z = -99.5; z < 100; z += 7)
            for (double y : {1.5, 33.0, 62.5}) {
                int holders = 0;
                for (const auto& s : solids)
                    holders += Inside(s, {x, y, z}) ? 1 : 0;
                EXPECT_EQ(holders, Inside(prism, {x, y, z}) ? 1 : 0) << x << " " << y << " " << z;
            }
}

} // namespace
} // namespace keldo
