// The convex decomposition on its own, on worlds of a single additive brush built here by
// plain insertion (what adding one brush to an empty world gives).

#include "brushes/Brush.h"
#include "brushes/PrimitiveValues.h"
#include "csg/BspTree.h"
#include "exchange/ConvexDecomposition.h"
#include "exchange/MapFile.h"

#include "SolidChecks.h"

#include <gtest/gtest.h>

#include <vector>

namespace keldo {
namespace {

void Insert(CConstructiveBsp& world, const BspNode& prepared) {
    std::vector<std::pair<BspNode*, BspNode>> work;
    if (!world.root) {
        world.root = new BspNode(prepared);
        return;
    }
    work.push_back({world.root, prepared});
    while (!work.empty()) {
        auto [at, n] = work.back();
        work.pop_back();
        const int side = ClassifyPolygon(at->plane, n.poly);
        auto place = [&](BspNode*& child, const BspNode& what) {
            if (child)
                work.push_back({child, what});
            else
                child = new BspNode(what);
        };
        if (side == POLY_FRONT || side == POLY_COPLANAR_SAME) {
            place(at->front, n);
        } else if (side == POLY_BACK || side == POLY_COPLANAR_OPPOSITE) {
            place(at->back, n);
        } else {
            BspNode back = n;
            CKeldoPoly backPoly;
            SplitPolygon(at->plane, n.poly, backPoly);
            back.SetPolygon(backPoly);
            place(at->front, n);
            place(at->back, back);
        }
    }
}

void SingleBrushWorld(CKeldoBrush& brush, CConstructiveBsp& world) {
    brush.UpdateWorld();
    for (int i = 0; i < brush.polyCount; ++i) {
        BspNode n;
        n.SetPolygon(brush.worldPolys[i]);
        n.brush = &brush;
        n.nPolNum = i;
        Insert(world, n);
    }
}

std::vector<MapBrush> Pieces(CKeldoBrush& brush) {
    CConstructiveBsp world;
    SingleBrushWorld(brush, world);
    std::string text = "{\n";
    WriteConvexPieces(world, brush.name, text);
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
        EXPECT_GE(p.faces.size(), 4u);
        CKeldoBrush b;
        BuildBrushFromFaces(p, b);
        std::vector<CKeldoPoly> polys(b.polys.begin(), b.polys.begin() + b.polyCount);
        EXPECT_EQ(test::ClosedConvexProblem(polys), "");
        volume += test::MeasureSurface(polys).volume;
    }
    EXPECT_NEAR(volume, 128.0 * 128 * 128 - 96.0 * 96 * 96, 1e-3);
}

} // namespace
} // namespace keldo
