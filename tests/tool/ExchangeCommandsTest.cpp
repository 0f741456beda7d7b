// SPDX-License-Identifier: GPL-2.0-or-later
// keldo-tool export-map, import-map and export-3dm, run as a user would.

#include "ToolLevels.h"
#include "ToolRun.h"
#include "document/Document.h"
#include "platform/Files.h"
#include "support/QuakeMapReader.h"
#include "support/SampleMaps.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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

// Whether p lies within the convex polygon (in its plane, normal n), its edges included.
bool InsideConvex(const std::vector<test::QVec>& poly, const test::QVec& n, const test::QVec& p) {
    for (size_t i = 0; i < poly.size(); ++i) {
        const test::QVec& a = poly[i];
        const test::QVec& b = poly[(i + 1) % poly.size()];
        const test::QVec e{b[0] - a[0], b[1] - a[1], b[2] - a[2]}, q{p[0] - a[0], p[1] - a[1], p[2] - a[2]};
        const test::QVec c{e[1] * q[2] - e[2] * q[1], e[2] * q[0] - e[0] * q[2], e[0] * q[1] - e[1] * q[0]};
        if (test::QDot(c, n) > 1e-6)
            return false; // the compiler's faces run clockwise seen from the front
    }
    return true;
}

TEST(ExchangeCommands, SampleLevelExportsSolidsWithTheTexturesItsViewShows) {
    test::TempDir dir;
    ASSERT_EQ(Tool("make-sample-data " + test::Quoted(dir.path().string())).status, 0);
    const std::string level = dir.File("LEVEL.kld"), map = dir.File("level.map");
    const ToolRun run = Tool("export-map " + test::Quoted(level) + " " + test::Quoted(map));
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<test::QEntity> entities = test::ReadQuakeMap(*ReadWholeFile(map, nullptr));
    ASSERT_FALSE(entities.empty());
    struct Face {
        test::QPlane plane;
        std::vector<test::QVec> polygon;
        std::string texture;
    };
    std::vector<Face> faces;
    for (const test::QBrush& b : entities[0].brushes) {
        EXPECT_EQ(test::SolidProblem(b), "");
        const auto polygons = test::FacePolygons(b);
        for (size_t i = 0; i < b.faces.size(); ++i)
            faces.push_back({test::FacePlane(b.faces[i]), polygons[i], b.faces[i].texture});
    }
    // Every polygon the textured view draws lies on an exported face of its own texture.
    auto doc = CKELDODoc::Open(level);
    int compared = 0;
    ForEachHead(doc->world.root, [&](BspNode* n) {
        for (BspNode* c = n; c; c = c->coplanar) {
            if (!c->nValid || c->poly.vertexCount < 3 || c->poly.texture.name.str().starts_with("*"))
                continue;
            Vector3 centre;
            for (int i = 0; i < c->poly.vertexCount; ++i)
                centre += c->poly.vertices[i] / c->poly.vertexCount;
            const test::QVec p{centre.x, centre.z, centre.y},
                normal{c->plane.normal.x, c->plane.normal.z, c->plane.normal.y};
            std::string found;
            for (const Face& f : faces)
                if (test::QDot(f.plane.n, normal) > 1 - 1e-6 &&
                    std::fabs(test::QDot(f.plane.n, p) - f.plane.d) < 1e-3 &&
                    InsideConvex(f.polygon, f.plane.n, p))
                    found = f.texture;
            EXPECT_EQ(found, c->poly.texture.name.str())
                << "at " << centre.x << " " << centre.y << " " << centre.z;
            ++compared;
        }
    });
    EXPECT_GT(compared, 100);
}

TEST(ExchangeCommands, ExportObjWritesTheObjItsMaterialsAndTheirImages) {
    test::TempDir dir;
    ASSERT_EQ(Tool("make-sample-data " + test::Quoted(dir.path().string())).status, 0);
    const std::string level = dir.File("LEVEL.kld"), obj = dir.File("level.obj");
    ToolRun run = Tool("export-obj " + test::Quoted(level) + " " + test::Quoted(obj) + " --water");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const std::string text = *ReadWholeFile(obj, nullptr);
    int faces = 0;
    for (const std::string& line : test::Lines(text))
        faces += line.starts_with("f ") ? 1 : 0;
    EXPECT_EQ(run.out, "wrote " + obj + ": 1 object, " + std::to_string(faces) + " faces, 9 materials\n");
    EXPECT_NE(text.find("mtllib level.mtl\no world\n"), std::string::npos);
    const std::string mtl = *ReadWholeFile(dir.File("level.mtl"), nullptr);
    // Every material used is defined, and every image named is there and is a PNG.
    for (const std::string& line : test::Lines(text)) {
        if (line.starts_with("usemtl ")) {
            EXPECT_NE(mtl.find("newmtl " + line.substr(7) + "\n"), std::string::npos) << line;
        }
    }
    int images = 0;
    for (const std::string& line : test::Lines(mtl))
        if (line.starts_with("map_Kd ")) {
            ++images;
            const auto png = ReadWholeFile(dir.File(line.substr(7)), nullptr);
            ASSERT_TRUE(png) << line;
            EXPECT_TRUE(png->starts_with("\x89PNG\r\n\x1a\n")) << line;
        }
    EXPECT_GE(images, 9); // the sample's textures, the water's ("*water0" as _water0.png) among them
    EXPECT_NE(mtl.find("newmtl *water0\nKd 1 1 1\nmap_Kd _water0.png\n"), std::string::npos);

    // Without the WAD every texture is mapped as 64 x 64, each named in a warning.
    run = Tool("export-obj " + test::Quoted(level) + " " + test::Quoted(dir.File("bare.obj")) + " --wad " +
               test::Quoted(dir.File("none.wad")));
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(
        run.err.find("keldo-tool export-obj: warning: texture brick1 is in no WAD; mapped as 64 x 64"),
        std::string::npos)
        << run.err;
    const std::string nowhere = dir.File("no/such/folder.obj");
    run = Tool("export-obj " + test::Quoted(level) + " " + test::Quoted(nowhere) + " -q");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err.find("keldo-tool export-obj: cannot write " + dir.File("no/such/")), 0u) << run.err;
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
    EXPECT_EQ(r.err, "keldo-tool import-map: cannot import " + dir.File("bad.map") +
                         ": line 1: expected \"{\" to open the world entity, found \"worldspawn\"\n");
    EXPECT_FALSE(std::filesystem::exists(dir.File("bad.kld")));
    // What the import leaves out of a file it reads is a line each on standard error.
    std::string map = test::kCubeAndLightMap;
    map.insert(map.find("\n(") + 1, "( 0 0 0 ) ( 1 1 1 ) ( 2 2 2 ) line 0 0 0 1 1\n");
    ASSERT_TRUE(WriteFileAtomically(dir.File("odd.map"), map, nullptr));
    r = Tool("import-map " + dir.File("odd.map") + " -o " + dir.File("odd.kld"));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, dir.File("odd.map") + ": line " +
                         std::to_string(1 + std::count(map.begin(),
                                                       map.begin() + map.find("( 0 0 0 ) ( 1 1 1 )"), '\n')) +
                         ": warning: face left out: its three points lie on one line\n");
    EXPECT_EQ(CKELDODoc::Open(dir.File("odd.kld"))->CountBrushes(), 1);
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
