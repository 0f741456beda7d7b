// SPDX-License-Identifier: GPL-2.0-or-later
#include "csg/RebuildLimits.h"

#include "archive/TextArchive.h"
#include "brushes/PrimitiveValues.h"
#include "csg/CsgScene.h"
#include "settings/GlobalSettings.h"
#include "support/HostileFiles.h"

#include <gtest/gtest.h>

namespace keldo::test {
namespace {

enum class Build { Incremental, Quick, Optimal };
const Build kBuilds[] = {Build::Incremental, Build::Quick, Build::Optimal};

const char* Name(Build how) {
    return how == Build::Incremental ? "incremental" : how == Build::Quick ? "quick" : "optimal";
}

// Applies the last brush of the scene, or rebuilds the whole world.
void RunBuild(Scene& s, Build how) {
    if (how == Build::Incremental)
        s.world.ApplyBrush(*s.brushes.back(), s.brushes.back()->id);
    else if (how == Build::Quick)
        s.world.QuickRebuild(nullptr, false);
    else
        s.world.OptimalRebuild(nullptr, false);
}

// Everything the CSG keeps in a tree but the flat colours: the world record, and what the empty
// children of every node hold.
std::string Dump(const CConstructiveBsp& tree) {
    TextArchive ar = TextArchive::ForWriting();
    tree.Write(ar);
    std::string cells;
    ForEachHead(tree.root, [&](const BspNode* n) {
        cells += n->frontSolid ? 'S' : 'e';
        cells += n->backSolid ? 'S' : 'e';
    });
    return ar.TakeOutput() + cells;
}

class BudgetScope {
public:
    explicit BudgetScope(uint64_t bytes) : saved_(Globals().bspMemoryBudget) { Globals().bspMemoryBudget = bytes; }
    ~BudgetScope() { Globals().bspMemoryBudget = saved_; }

private:
    uint64_t saved_;
};

// What a refused brush must leave: the same tree, and no node more alive than before.
void ExpectRefused(Scene& s, Build how, const std::string& message) {
    const std::string before = Dump(s.world);
    const size_t live = NodeLimit::Live();
    try {
        RunBuild(s, how);
        ADD_FAILURE() << Name(how) << ": no error";
    } catch (const BrushError& e) {
        EXPECT_EQ(std::string(e.what()), message) << Name(how);
    }
    EXPECT_EQ(Dump(s.world), before) << Name(how);
    EXPECT_LE(NodeLimit::Live(), live) << Name(how); // the optimal rebuild frees the brushes' own trees first
}

const Vector3 kCube{128, 128, 128};

// A room with a block through one wall and a notch cut into both: enough splits, chains and
// filled cells that a brush stopped half way has much to put back.
void BuildRoom(Scene& s) {
    s.Apply({{0, 0, 0}, {512, 256, 512}, BRUSH_ADD, true});
    s.Apply({{256, 0, 0}, {96, 96, 300}, BRUSH_ADD, false, 300});
    s.Apply({{200, 50, 0}, {200, 64, 64}, BRUSH_SUBTRACT});
}

TEST(RebuildLimits, OpenBrushStopsEveryBuildNamingIt) {
    for (Build how : kBuilds) {
        Scene s;
        BuildRoom(s);
        CKeldoBrush& lid = s.Add({{0, 300, 0}, kCube});
        lid.SetPolygonCount(5); // the box without its last face
        lid.name = "lid";
        ExpectRefused(s, how, "brush 3 \"lid\": its polygons do not form a closed solid");
    }
}

TEST(RebuildLimits, BrushesAfterARefusedOneAreAppliedRight) {
    Scene s;
    s.Apply({{0, 0, 0}, {256, 128, 256}});
    CKeldoBrush& lid = s.Add({{0, 300, 0}, kCube});
    lid.SetPolygonCount(5);
    EXPECT_THROW(s.world.ApplyBrush(lid, lid.id), BrushError);
    lid.flags &= ~BRUSH_VISIBLE; // out of the way of the oracle
    s.Apply({{100, 30, 50}, {128, 128, 128}});
    s.Apply({{-60, 0, 0}, {64, 64, 400}, BRUSH_SUBTRACT});
    ExpectSurface(s, "after a refused brush");
}

TEST(RebuildLimits, TreeBeyondItsNodesPerPolygonStopsEveryBuild) {
    for (Build how : kBuilds) {
        Scene s;
        BuildRoom(s);
        // Closed to the test of closure, as each triangle comes with its reverse.
        MakeTriangleHeap(s.Add({{0, 0, 0}, kCube}), 150, 7, true);
        ExpectRefused(s, how, "brush 3 \"heap\": its BSP tree would need more than 32 nodes per polygon");
        EXPECT_EQ(s.brushes.back()->bsp.root, nullptr) << Name(how);
    }
}

TEST(RebuildLimits, PrimitivesTakeOneNodePerPolygon) {
    CKeldoBrush b;
    SpheroidValues sphere;
    sphere.verticalBands = sphere.horizontalBands = 30;
    sphere.hollow = 1;
    GenerateSpheroid(sphere, b);
    StaircaseValues stairs;
    stairs.stairs = 200;
    CKeldoBrush steps;
    GenerateStaircase(stairs, steps);
    CylinderValues ring;
    ring.type = 2;
    ring.stripes = 31;
    CKeldoBrush pipe;
    GenerateCylinder(ring, pipe);
    for (CKeldoBrush* brush : {&b, &steps, &pipe}) {
        EXPECT_TRUE(FormsClosedSolid((brush->UpdateWorld(), *brush)));
        brush->BuildBsp();
        EXPECT_EQ(PolygonCount(brush->bsp), brush->polyCount);
    }
}

// Every budget from the nodes alive up to what a brush needs at its peak: each refusal leaves
// the world exactly as it was, wherever in the brush the budget ran out. A beam through the
// walls splits old chains; a block filling the room hides its faces and fills its empty cells.
TEST(RebuildLimits, WorldBudgetStopsTheBrushThatPassesIt) {
    for (const BoxSpec& added : {BoxSpec{{0, -100, 0}, {600, 64, 100}}, BoxSpec{{0, 0, 0}, {500, 240, 500}}}) {
        Scene reference;
        BuildRoom(reference);
        reference.Apply(added);
        int refused = 0;
        for (size_t extra = 1;; ++extra) {
            ASSERT_LT(extra, 2000u) << "the brush never fits";
            Scene s;
            BuildRoom(s);
            s.Add(added).name = "added";
            const BudgetScope budget((NodeLimit::Live() + extra) * sizeof(BspNode));
            const std::string before = Dump(s.world);
            try {
                RunBuild(s, Build::Incremental);
            } catch (const BrushError& e) {
                EXPECT_EQ(std::string(e.what()),
                          "brush 3 \"added\": the BSP trees would need more than the 1 MB BSP memory budget");
                EXPECT_EQ(Dump(s.world), before) << extra;
                ++refused;
                continue;
            }
            EXPECT_EQ(Dump(s.world), Dump(reference.world));
            // A rebuild keeps the old world until the new one is made: it needs room for both.
            EXPECT_THROW(RunBuild(s, Build::Quick), BrushError);
            EXPECT_THROW(RunBuild(s, Build::Optimal), BrushError);
            EXPECT_EQ(Dump(s.world), Dump(reference.world));
            break;
        }
        EXPECT_GT(refused, 10) << "the budget should have stopped the brush at many places";
    }
}

} // namespace
} // namespace keldo::test
