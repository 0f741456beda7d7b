// SPDX-License-Identifier: GPL-2.0-or-later
#include "document/Document.h"
#include "platform/Files.h"

#include "ToolLevels.h"
#include "ToolRun.h"
#include "platform/Files.h"
#include "support/HostileFiles.h"
#include "support/TestSupport.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>

namespace keldo {
namespace {

using test::Quoted;
using test::Tool;
using test::ToolRun;

std::string Statistics(int original, int splits, int total, int nodes, int coplanar) {
    return "Original Polygons: " + std::to_string(original) + "\nSplits: " + std::to_string(splits) +
           "\nTotal Polygons: " + std::to_string(total) + "\nNodes: " + std::to_string(nodes) +
           "\nCoPlanar Nodes: " + std::to_string(coplanar) + "\n";
}

TEST(LevelCommands, NewInfoAndRebuildOfAnEmptyLevel) {
    test::TempDir dir;
    const std::string level = Quoted(dir.File("x.kld"));
    ASSERT_EQ(Tool("new " + level).status, 0);
    EXPECT_EQ(ReadWholeFile(dir.File("x.kld"), nullptr), CKELDODoc().SaveText());

    const ToolRun info = Tool("info " + level);
    EXPECT_EQ(info.status, 0);
    EXPECT_EQ(info.out,
              std::string("Brushes: 0\nSubtractive Brushes: 0\nWater Brushes: 0\nEntity Brushes: 0\n"
                          "Entities: 0\nGroups: 0\nBounds: none\n") +
                  Statistics(0, 0, 0, 0, 0));

    const std::string out = Quoted(dir.File("y.kld"));
    const ToolRun rebuild = Tool("rebuild " + level + " --optimal --water -o " + out);
    EXPECT_EQ(rebuild.status, 0);
    EXPECT_EQ(rebuild.out, Statistics(0, 0, 0, 0, 0) + "wrote " + dir.File("y.kld") +
                               ": 0 brushes, 0 entities, 0 groups\n");
    EXPECT_EQ(Tool("info " + out).status, 0);
}

// Four cubes whose world is counted by hand: a 128 cube A at the origin hollowed by a 64 cube
// S, a water cube W far off along +X+Y+Z and a door's cube E far off the other way, in one
// group; a light beside the door. No face of one cube crosses another's plane, so nothing is
// ever split: A keeps its 6 faces, the hollow adds S's 6 and (when built) W 6; the door's cube
// is its entity's model, never the world's.
TEST(LevelCommands, InfoAndRebuildCountWhatTheLevelHolds) {
    test::TempDir dir;
    CKELDODoc doc;
    CBGroup group;
    group.gName = "all";
    doc.AppendGroup(group);
    test::AddBox(doc, {0, 0, 0}, {128, 128, 128}, "tech05_1", BRUSH_ADD, 0);
    test::AddBox(doc, {0, 0, 0}, {64, 64, 64}, "tech05_1", BRUSH_SUBTRACT, 0);
    test::AddBox(doc, {1000, 1000, 1000}, {128, 128, 128}, "*water0", BRUSH_ADD, 0);
    CEntity door, light;
    door.AddPair("classname", "func_door");
    light.AddPair("classname", "light");
    light.AddPair("origin", "0 0 0");
    CKeldoBrush& e = test::AddBox(doc, {-1000, -1000, -1000}, {128, 128, 128}, "door01", BRUSH_ADD, 0);
    e.flags |= BRUSH_ENTITY;
    e.entity = doc.AppendEntity(door);
    doc.AppendEntity(light);
    const std::string level = test::SavedLevel(doc, dir.File("four.kld"));

    const ToolRun info = Tool("info " + level);
    EXPECT_EQ(info.status, 0) << info.err;
    EXPECT_EQ(
        info.out,
        "Brushes: 4\nSubtractive Brushes: 1\nWater Brushes: 1\nEntity Brushes: 1\nEntities: 2\nGroups: 1\n"
        // From the door's cube to the water's, the light at the origin inside.
        "Bounds: -1064 -1064 -1064 1064 1064 1064\n" +
            Statistics(12, 0, 12, 12, 0));

    // The optimal rebuild inserts nothing: its pieces all count as splits.
    struct Case {
        const char* options;
        std::string statistics;
        int worldPolygons; // in the level written with -o
    };
    const Case cases[] = {
        {"", Statistics(12, 0, 12, 12, 0), 12},
        {" --water", Statistics(18, 0, 18, 18, 0), 18},
        {" --optimal", Statistics(0, 12, 12, 12, 0), 12},
        {" --optimal --water", Statistics(0, 18, 18, 18, 0), 18},
    };
    for (const Case& c : cases) {
        const std::string out = dir.File("out.kld");
        const ToolRun r = Tool("rebuild " + level + c.options + " -q -o " + Quoted(out));
        EXPECT_EQ(r.status, 0) << c.options << r.err;
        EXPECT_EQ(r.out, c.statistics) << c.options;
        // Each polygon of the written world record has one "nValid" line.
        const std::string text = ReadWholeFile(out, nullptr).value_or("");
        int polygons = 0;
        for (size_t at = text.find("\r\nnValid "); at != std::string::npos;
             at = text.find("\r\nnValid ", at + 1))
            ++polygons;
        EXPECT_EQ(polygons, c.worldPolygons) << c.options;
    }
}

// The sample level, counted by hand from what make-sample-data builds: 12 brushes, of which the
// room, doorway, hall and sky cut-outs subtract and one is water; 4 entities in 2 groups. Its
// brushes have 8 boxes of 6 faces besides the water, a 12-sided column with its two caps (14),
// 8 stairs (4 x 8 + 2 = 34) and a ball of 12 x 6 bands (72): 168 polygons, 174 with the water.
TEST(LevelCommands, InfoAndRebuildOfTheSampleLevel) {
    test::TempDir dir;
    ASSERT_EQ(Tool("make-sample-data " + Quoted(dir.File("data"))).status, 0);
    const std::string level = Quoted(dir.File("data/LEVEL.kld"));
    const ToolRun info = Tool("info " + level);
    EXPECT_EQ(info.status, 0);
    EXPECT_EQ(info.out.rfind("Brushes: 12\nSubtractive Brushes: 4\nWater Brushes: 1\nEntity Brushes: 0\n"
                             "Entities: 4\nGroups: 2\n",
                             0),
              0u)
        << info.out;
    EXPECT_NE(info.out.find("\nOriginal Polygons: 168\n"), std::string::npos) << info.out;
    EXPECT_EQ(Tool("rebuild " + level + " --water").out.rfind("Original Polygons: 174\n", 0), 0u);
    EXPECT_EQ(Tool("rebuild " + level + " --optimal").out.rfind("Original Polygons: 0\n", 0), 0u);
}

TEST(LevelCommands, UsageAndBadFiles) {
    test::TempDir dir;
    {
        std::ofstream bad(dir.File("bad.kld"), std::ios::binary);
        bad << "Class CBrushList\r\n";
    }
    struct Case {
        std::string args;
        int status;
    };
    const Case cases[] = {
        {"new", 2},
        {"info", 2},
        {"info a.kld b.kld", 2},
        {"rebuild '" + dir.File("bad.kld") + "' --fast", 2},
        {"rebuild '" + dir.File("bad.kld") + "' -o", 2},
        {"info '" + dir.File("bad.kld") + "'", 1},
        {"info '" + dir.File("absent.kld") + "'", 1},
        {"rebuild '" + dir.File("bad.kld") + "'", 1},
        {"new '" + dir.File("no/such/folder.kld") + "'", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Tool(c.args).status, c.status) << c.args;
}

// Sets an environment variable for the runs of keldo-tool in its scope.
class EnvironmentScope {
public:
    EnvironmentScope(const char* name, const char* value) : name_(name) { setenv(name, value, 1); }
    ~EnvironmentScope() { unsetenv(name_); }

private:
    const char* name_;
};

TEST(LevelCommands, BrushesTheWorldCannotTakeAreNamed) {
    test::TempDir dir;
    const std::string heap = dir.File("heap.kld");
    ASSERT_TRUE(WriteFileAtomically(heap, test::TriangleHeapLevel(700, 1), nullptr));
    const std::string named = heap + ": brush 1 \"heap\": its polygons do not form a closed solid";

    // What describes the level goes on with an empty world; what needs the world stops.
    const ToolRun info = Tool("info " + test::Quoted(heap));
    EXPECT_EQ(info.status, 0);
    EXPECT_NE(info.out.find("Brushes: 2\n"), std::string::npos);
    EXPECT_NE(info.out.find("Nodes: 0\n"), std::string::npos);
    EXPECT_EQ(info.err, "keldo-tool info: warning: " + named + "; the world is left empty\n");
    const std::string out = test::Quoted(dir.File("out"));
    for (const std::string command : {"rebuild", "export-3dm", "render"}) {
        const std::string output = command == "rebuild" ? "" : command == "render" ? " -o " + out : " " + out;
        const ToolRun r = Tool(command + " " + test::Quoted(heap) + output);
        EXPECT_EQ(r.status, 1) << command;
        EXPECT_EQ(r.err, "keldo-tool " + command + ": cannot rebuild the world of " + named + "\n") << command;
    }

    // A level of 300 boxes needs more than a budget of 1 MB.
    CKELDODoc doc;
    for (int i = 0; i < 300; ++i) {
        doc.scratchBrush.placement.SetIdentity();
        doc.scratchBrush.placement.Translate(i * 200.0, 0, 0);
        doc.AppendBrush(doc.scratchBrush);
    }
    const std::string boxes = dir.File("boxes.kld");
    ASSERT_TRUE(doc.SaveFile(boxes, nullptr));
    {
        const EnvironmentScope budget("KELDO_BSP_MEMORY_MB", "1");
        const ToolRun r = Tool("rebuild " + test::Quoted(boxes));
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find("the BSP trees would need more than the 1 MB BSP memory budget"), std::string::npos)
            << r.err;
    }
    const EnvironmentScope nonsense("KELDO_BSP_MEMORY_MB", "lots");
    const ToolRun r = Tool("rebuild " + test::Quoted(boxes));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "keldo-tool: warning: KELDO_BSP_MEMORY_MB is not a positive number of megabytes: \"lots\"\n");
}

} // namespace
} // namespace keldo
