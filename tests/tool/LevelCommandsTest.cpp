#include "document/Document.h"

#include "ToolRun.h"
#include "support/TestSupport.h"

#include <fstream>
#include <gtest/gtest.h>

namespace keldo {
namespace {

using test::Tool;
using test::ToolRun;

const char* const kEmptyStatistics =
    "Original Polygons: 0\nSplits: 0\nTotal Polygons: 0\nNodes: 0\nCoPlanar Nodes: 0\n";

TEST(LevelCommands, NewInfoAndRebuild) {
    test::TempDir dir;
    const std::string level = "'" + dir.File("x.kld") + "'";
    ASSERT_EQ(Tool("new " + level).status, 0);
    std::ifstream written(dir.File("x.kld"), std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(written)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, CKELDODoc().SaveText());

    const ToolRun info = Tool("info " + level);
    EXPECT_EQ(info.status, 0);
    EXPECT_EQ(info.out,
              std::string("Brushes: 0\nSubtractive Brushes: 0\nWater Brushes: 0\nEntity Brushes: 0\n"
                          "Entities: 0\nGroups: 0\n") +
                  kEmptyStatistics);

    const std::string out = "'" + dir.File("y.kld") + "'";
    const ToolRun rebuild = Tool("rebuild " + level + " --optimal --water -o " + out);
    EXPECT_EQ(rebuild.status, 0);
    EXPECT_EQ(rebuild.out, kEmptyStatistics);
    EXPECT_EQ(Tool("info " + out).status, 0);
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
