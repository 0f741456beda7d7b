// SPDX-License-Identifier: GPL-2.0-or-later
// The convex decomposition on its own, on worlds of a single additive brush.

#include "brushes/Brush.h"
#include "brushes/PrimitiveValues.h"
#include "csg/BspTree.h"
#include "exchange/ConvexDecomposition.h"
#include "exchange/MapFile.h"

#include "SingleBrushWorld.h"
#include "SolidChecks.h"

#include <gtest/gtest.h>

#include <vector>

namespace keldo {
namespace {

// Each test runs the decomposition, reads its output back through the map parser and judges the
// parsed blocks, so the writer and the parser are exercised together. The braces put around the
// pieces make them the brushes of the world entity, which is where they are picked up.
std::vector<MapBrush> Pieces(CKeldoBrush& brush) {
    CConstructiveBsp world;
    test::SingleBrushWorld(brush, world);
    std::string text = "{\n";
    WriteConvexPieces(world, brush, false, text);
    text += "}\n";
    return ParseMapText(text).map.world.brushes;
}

TEST(ConvexPieces, SolidBoxIsOneBlockOfSixFaces) {
    CKeldoBrush box;
    GenerateBox(BoxValues{}, box);
    const auto pieces = Pieces(box);
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0].faces.size(), 6u);
}

TEST(ConvexPieces, HollowBoxPiecesAreConvexAndFillTheWalls) {
    CKeldoBrush box;
    BoxValues v;
    v.hollow = true;
    GenerateBox(v, box);
    const auto pieces = Pieces(box);
    EXPECT_GT(pieces.size(), 1u);
    double volume = 0;
    for (const MapBrush& p : pieces) {
        // Four planes are the fewest that can bound a solid.
        EXPECT_GE(p.faces.size(), 4u);
        CKeldoBrush b;
        BuildBrushFromFaces(p, b);
        std::vector<CKeldoPoly> polys(b.polys.begin(), b.polys.begin() + b.polyCount);
        EXPECT_EQ(test::ClosedConvexProblem(polys), "");
        volume += test::MeasureSurface(polys).volume;
    }
    // The walls are 16 thick, so the cavity measures 128 - 2 * 16 = 96 a side. A gap lowers the
    // sum and an overlap raises it.
    EXPECT_NEAR(volume, 128.0 * 128 * 128 - 96.0 * 96 * 96, 1e-3);
}

} // namespace
} // namespace keldo
