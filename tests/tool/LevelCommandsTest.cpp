#include "document/Document.h"
#include "platform/Files.h"

#include "ToolLevels.h"
#include "ToolRun.h"
#include "support/TestSupport.h"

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
                          "Entities: 0\nGroups: 0\n") +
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
// ever split: A keeps its 6 faces, the hollow adds S's 6, E and (when built) W 6 each.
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
        "Brushes: 4\nSubtractive Brushes: 1\nWater Brushes: 1\nEntity Brushes: 1\nEntities: 2\nGroups: 1\n" +
            Statistics(18, 0, 18, 18, 0));

    // The optimal rebuild inserts nothing: its pieces all count as splits.
    struct Case {
        const char* options;
        std::string statistics;
        int worldPolygons; // in the level written with -o
    };
    const Case cases[] = {
        {"", Statistics(18, 0, 18, 18, 0), 18},
        {" --water", Statistics(24, 0, 24, 24, 0), 24},
        {" --optimal", Statistics(0, 18, 18, 18, 0), 18},
        {" --optimal --water", Statistics(0, 24, 24, 24, 0), 24},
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
                             "Entities: 4\nGroups: 2\nOriginal Polygons: 168\n",
                             0),
              0u)
        << info.out;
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

} // namespace
} // namespace keldo
