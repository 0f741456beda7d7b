// SPDX-License-Identifier: GPL-2.0-or-later
#include "exchange/Export3dm.h"
#include "brushes/Brush.h"
#include "brushes/PrimitiveValues.h"
#include "csg/BspTree.h"
#include "platform/Files.h"
#include "support/TestSupport.h"

#include "SingleBrushWorld.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace keldo {
namespace {

using test::Lines;

// Checks the text made from a CSG tree by fixed line positions: the banner, the vertex count and
// coordinates, then the polygon count and nine lines for each polygon. The trees come empty, from
// one generated box, or from nodes linked by hand where hidden and brushless polygons are needed.
// The last test takes the route through a file instead and covers its failure.
TEST(Export3dm, EmptyWorldIsTheBannerAndTwoZeroCounts) {
    CConstructiveBsp world;
    EXPECT_EQ(Export3dmText(world), "; 3DM Export from KELDO\nVERTICES\n0\nPOLYGONS\n0\n");
}

TEST(Export3dm, OneBoxSharesItsEightCorners) {
    CKeldoBrush box;
    box.name = "crate";
    BoxValues v;
    v.topX = v.bottomX = v.topZ = v.bottomZ = v.height = 64;
    GenerateBox(v, box);
    CConstructiveBsp world;
    test::SingleBrushWorld(box, world);
    const auto lines = Lines(Export3dmText(world));
    ASSERT_GE(lines.size(), 3u + 8u + 2u);
    EXPECT_EQ(lines[2], "8");
    std::set<std::string> corners(lines.begin() + 3, lines.begin() + 11);
    EXPECT_EQ(corners.size(), 8u);
    EXPECT_TRUE(corners.count("-32.000000 32.000000 -32.000000")) << *corners.begin();
    EXPECT_EQ(lines[11], "POLYGONS");
    EXPECT_EQ(lines[12], "6");
    ASSERT_EQ(lines.size(), 13u + 6u * 9u);
    std::multiset<std::string> used;
    for (int p = 0; p < 6; ++p) {
        const size_t at = 13 + 9 * p;
        EXPECT_EQ(lines[at], "crate");
        EXPECT_EQ(lines[at + 1], "4");
        std::istringstream idx(lines[at + 2]);
        for (int i; idx >> i;) {
            EXPECT_GE(i, 0);
            EXPECT_LT(i, 8);
            used.insert(std::to_string(i));
        }
        EXPECT_TRUE(lines[at + 2].ends_with(" "));
        const std::vector<std::string> tail(lines.begin() + at + 3, lines.begin() + at + 9);
        EXPECT_EQ(tail, (std::vector<std::string>{"0", "1", "0 0 0", "0 0 0", "0 0 0", ""}));
    }
    // Six faces of four corners make 24 uses, three for each of the eight corners.
    EXPECT_EQ(used.size(), 24u);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(used.count(std::to_string(i)), 3u); // every corner belongs to three faces
}

TEST(Export3dm, HiddenAndUnlinkedPolygonsAndExactVertexSharing) {
    CKeldoBrush brush;
    brush.name = "t";
    CConstructiveBsp world;
    auto add = [&](const std::vector<Vector3>& vs, int valid, CKeldoBrush* b) {
        BspNode* n = world.NewNode();
        for (const Vector3& v : vs)
            n->poly.AddVertex(v);
        n->nValid = valid;
        n->brush = b;
        // A chain under the root: each further polygon is the root's coplanar fragment.
        if (!world.root) {
            world.root = n;
        } else {
            BspNode* last = world.root;
            while (last->coplanar)
                last = last->coplanar;
            last->coplanar = n;
        }
    };
    add({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, 1, &brush);
    add({{1, 0, 0}, {1.000001, 1, 0}, {2, 1, 0}}, 1, &brush); // (1.000001, 1, 0) is not (1, 1, 0)
    add({{5, 5, 5}, {6, 5, 5}, {6, 6, 5}}, 0, &brush);        // hidden by CSG
    add({{7, 7, 7}, {8, 7, 7}, {8, 8, 7}}, 1, nullptr);       // its brush is gone
    const auto lines = Lines(Export3dmText(world));
    // The two polygons that are written have six vertices between them, and (1, 0, 0) occurs in
    // both, leaving five. The other two polygons add none.
    EXPECT_EQ(lines[2], "5");
    EXPECT_EQ(lines[9], "2");
    EXPECT_EQ(lines[12], "0 1 2 ");
    EXPECT_EQ(lines[21], "1 3 4 ");
}

TEST(Export3dm, WritesThroughTheFileAndReportsAnUnwritableOne) {
    CConstructiveBsp world;
    test::TempDir dir;
    std::string error;
    ASSERT_TRUE(Export3dm(world, dir.File("w.3dm"), &error)) << error;
    EXPECT_EQ(ReadWholeFile(dir.File("w.3dm"), nullptr)->substr(0, 9), "; 3DM Exp");
    // The folder "missing" was never created, so the file cannot be opened.
    EXPECT_FALSE(Export3dm(world, dir.File("missing/w.3dm"), &error));
    EXPECT_FALSE(error.empty());
}

} // namespace
} // namespace keldo
