// keldo-tool export-map, import-map and export-3dm, run as a user would.

#include "ToolRun.h"
#include "brushes/Brush.h"
#include "brushes/PrimitiveValues.h"
#include "document/Document.h"
#include "platform/Files.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

namespace keldo {
namespace {

using test::Tool;
using test::ToolRun;

// A level of one box with a notch cut out of it, saved as a .kld file.
std::string NotchedBoxLevel(const test::TempDir& dir) {
    CKELDODoc doc;
    CKeldoBrush box;
    GenerateBox(BoxValues{}, box);
    doc.AppendBrush(box);
    CKeldoBrush notch;
    GenerateBox(BoxValues{}, notch);
    notch.operation = BRUSH_SUBTRACT;
    notch.placement.Translate(64, 64, 64);
    doc.AppendBrush(notch);
    const std::string path = dir.File("level.kld");
    std::string error;
    EXPECT_TRUE(doc.SaveFile(path, &error)) << error;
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
    ASSERT_TRUE(WriteFileAtomically(dir.File("in.map"),
                                    "{\n\"classname\" \"worldspawn\"\n{\n"
                                    "( 0 0 0 ) ( 0 64 0 ) ( 0 0 64 ) a 0 0 0 1 1\n"
                                    "( 64 0 0 ) ( 64 0 64 ) ( 64 64 0 ) a 0 0 0 1 1\n"
                                    "( 0 0 0 ) ( 0 0 64 ) ( 64 0 0 ) a 0 0 0 1 1\n"
                                    "( 0 64 0 ) ( 64 64 0 ) ( 0 64 64 ) a 0 0 0 1 1\n"
                                    "( 0 0 0 ) ( 64 0 0 ) ( 0 64 0 ) a 0 0 0 1 1\n"
                                    "( 0 0 64 ) ( 0 64 64 ) ( 64 0 64 ) a 0 0 0 1 1\n}\n}\n"
                                    "{\n\"classname\" \"light\"\n\"origin\" \"8 16 24\"\n}\n",
                                    nullptr));
    ToolRun r = Tool("import-map " + dir.File("in.map") + " -o " + dir.File("new.kld"));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "Brushes: 1\nEntities: 1\n");
    auto doc = CKELDODoc::Open(dir.File("new.kld"));
    EXPECT_EQ(doc->CountBrushes(), 1);
    ASSERT_EQ(doc->entities.size(), 1u);
    EXPECT_EQ(doc->entities[0].eOrigin, (Vector3{8, 24, 16}));

    const std::string level = NotchedBoxLevel(dir);
    r = Tool("import-map " + dir.File("in.map") + " --into " + level + " -o " + dir.File("more.kld"));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(CKELDODoc::Open(dir.File("more.kld"))->CountBrushes(), 3);

    ASSERT_TRUE(WriteFileAtomically(dir.File("bad.map"), "worldspawn {", nullptr));
    r = Tool("import-map " + dir.File("bad.map") + " -o " + dir.File("bad.kld"));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("Problem Parsing file"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir.File("bad.kld")));
    EXPECT_EQ(Tool("import-map " + dir.File("missing.map") + " -o " + dir.File("m.kld")).status, 1);
    EXPECT_EQ(Tool("import-map " + dir.File("in.map")).status, 2);
}

TEST(ExchangeCommands, Export3dmWritesTheWorld) {
    test::TempDir dir;
    const std::string level = NotchedBoxLevel(dir);
    for (const char* options : {"", " --optimal", " --water"}) {
        ToolRun r = Tool("export-3dm " + level + " " + dir.File("w.3dm") + options);
        ASSERT_EQ(r.status, 0) << options << r.err;
        const std::string text = ReadWholeFile(dir.File("w.3dm"), nullptr).value_or("");
        EXPECT_EQ(text.rfind("; 3DM Export from KELDO\nVERTICES\n", 0), 0u);
        EXPECT_EQ(text.find("POLYGONS\n0\n"), std::string::npos) << options; // the world is not empty
    }
    EXPECT_EQ(Tool("export-3dm " + level + " /nonexistent-folder/w.3dm").status, 1);
}

} // namespace
} // namespace keldo
