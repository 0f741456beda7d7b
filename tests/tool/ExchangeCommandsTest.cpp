// keldo-tool export-map, import-map and export-3dm, run as a user would.

#include "ToolLevels.h"
#include "ToolRun.h"
#include "document/Document.h"
#include "platform/Files.h"
#include "support/SampleMaps.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace keldo {
namespace {

using test::Tool;
using test::ToolRun;

// One 128 cube at the origin with a 128 cube notch cut out of its +X+Y+Z corner.
void AddNotchedBox(CKELDODoc& doc) {
    test::AddBox(doc, {0, 0, 0}, {128, 128, 128}, "tech05_1");
    test::AddBox(doc, {64, 64, 64}, {128, 128, 128}, "tech05_1", BRUSH_SUBTRACT);
}

// The notched box, saved as a .kld file.
std::string NotchedBoxLevel(const test::TempDir& dir) {
    CKELDODoc doc;
    AddNotchedBox(doc);
    const std::string path = dir.File("level.kld");
    test::SavedLevel(doc, path);
    return path;
}

TEST(ExchangeCommands, ExportMapWritesTheLevelAndReportsFailures) {
    test::TempDir dir;
    const std::string level = NotchedBoxLevel(dir);
    ToolRun r = Tool("export-map " + level + " " + dir.File("out.map") + " --wad gfx/base.wad");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string text = ReadWholeFile(dir.File("out.map"), nullptr).value_or("");
    EXPECT_EQ(text.rfind("{\n\"message\"  \"Entering KELDOLEVEL\"\n\"wad\" \"gfx/base.wad\"\n", 0), 0u);
    EXPECT_GT(std::count(text.begin(), text.end(), '{'), 2); // the world and several pieces

    EXPECT_EQ(Tool("export-map " + level + " /nonexistent-folder/out.map").status, 1);
    r = Tool("export-map " + dir.File("missing.kld") + " " + dir.File("x.map"));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("missing.kld"), std::string::npos);
    EXPECT_EQ(Tool("export-map " + level).status, 2);
    EXPECT_EQ(Tool("export-map " + level + " a.map --bogus").status, 2);
}

TEST(ExchangeCommands, ImportMapMakesOrExtendsALevel) {
    test::TempDir dir;
    ASSERT_TRUE(WriteFileAtomically(dir.File("in.map"), test::kCubeAndLightMap, nullptr));
    ToolRun r = Tool("import-map " + dir.File("in.map") + " -o " + dir.File("new.kld"));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "wrote " + dir.File("new.kld") + ": 1 brush, 1 entity imported from " +
                         dir.File("in.map") + "\n");
    auto doc = CKELDODoc::Open(dir.File("new.kld"));
    EXPECT_EQ(doc->CountBrushes(), 1);
    ASSERT_EQ(doc->entities.size(), 1u);
    EXPECT_EQ(doc->entities[0].eOrigin, (Vector3{8, 24, 16}));

    const std::string level = NotchedBoxLevel(dir);
    r = Tool("import-map " + dir.File("in.map") + " --into " + level + " -o " + dir.File("more.kld"));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "wrote " + dir.File("more.kld") + ": 1 brush, 1 entity imported from " +
                         dir.File("in.map") + " into " + level + "\n");
    EXPECT_EQ(CKELDODoc::Open(dir.File("more.kld"))->CountBrushes(), 3);

    ASSERT_TRUE(WriteFileAtomically(dir.File("bad.map"), "worldspawn {", nullptr));
    r = Tool("import-map " + dir.File("bad.map") + " -o " + dir.File("bad.kld"));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("Problem Parsing file"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir.File("bad.kld")));
    EXPECT_EQ(Tool("import-map " + dir.File("missing.map") + " -o " + dir.File("m.kld")).status, 1);
    EXPECT_EQ(Tool("import-map " + dir.File("in.map")).status, 2);
}

// The number of polygons of each texture in a .3DM file: after "POLYGONS" and their count, each
// polygon is its texture name, its vertex count, its vertex indices and six more lines.
std::map<std::string, int> PolygonsByTexture(const std::string& text) {
    const std::vector<std::string> lines = test::Lines(text);
    std::map<std::string, int> counts;
    const auto at = std::find(lines.begin(), lines.end(), "POLYGONS");
    if (at == lines.end() || at + 1 == lines.end())
        return counts;
    const int polygons = std::stoi(*(at + 1));
    const size_t first = static_cast<size_t>(at - lines.begin()) + 2;
    for (int i = 0; i < polygons && first + 9 * i < lines.size(); ++i)
        ++counts[lines[first + 9 * i]];
    return counts;
}

TEST(ExchangeCommands, Export3dmWritesTheWorldBuiltAsAsked) {
    // The notched box beside a water cube far away. Counted by hand, the box shows its 3 faces
    // away from the notch whole, the 3 faces the notch reaches in 2 pieces each around it, and
    // the notch's 3 walls: 12 polygons, however it is rebuilt. The water cube adds its 6 faces
    // only with --water; --optimal builds the world anew, into other pieces in another order.
    test::TempDir dir;
    CKELDODoc doc;
    AddNotchedBox(doc);
    test::AddBox(doc, {1000, 1000, 1000}, {128, 128, 128}, "*water0");
    const std::string level = test::SavedLevel(doc, dir.File("pool.kld"));
    using Counts = std::map<std::string, int>;
    const std::pair<const char*, Counts> cases[] = {
        {"", {{"tech05_1", 12}}},
        {" --water", {{"tech05_1", 12}, {"*water0", 6}}},
        {" --optimal", {{"tech05_1", 12}}},
        {" --optimal --water", {{"tech05_1", 12}, {"*water0", 6}}},
    };
    std::map<std::string, std::string> texts;
    for (const auto& [options, counts] : cases) {
        const ToolRun r = Tool("export-3dm " + level + " " + dir.File("w.3dm") + options);
        ASSERT_EQ(r.status, 0) << options << r.err;
        const std::string text = ReadWholeFile(dir.File("w.3dm"), nullptr).value_or("");
        EXPECT_EQ(text.rfind("; 3DM Export from KELDO\nVERTICES\n", 0), 0u) << options;
        EXPECT_EQ(PolygonsByTexture(text), counts) << options;
        texts[options] = text;
    }
    EXPECT_NE(texts[""], texts[" --optimal"]);

    EXPECT_EQ(Tool("export-3dm " + level + " /nonexistent-folder/w.3dm").status, 1);
}

} // namespace
} // namespace keldo
