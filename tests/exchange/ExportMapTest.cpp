// SPDX-License-Identifier: GPL-2.0-or-later
#include "brushes/Brush.h"
#include "brushes/PrimitiveValues.h"
#include "exchange/FaceLine.h"
#include "exchange/MapFile.h"
#include "platform/CFormat.h"
#include "platform/Files.h"
#include "support/QuakeMapReader.h"
#include "support/TestSupport.h"

#include "SolidChecks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace keldo {
namespace {

// A brush list in CSG order, owning its brushes.
class Level {
public:
    CKeldoBrush& Add(int operation = BRUSH_ADD) {
        auto& b = *brushes_.emplace_back(std::make_unique<CKeldoBrush>());
        b.operation = operation;
        b.id = static_cast<int>(brushes_.size());
        if (brushes_.size() > 1) {
            CKeldoBrush& last = *brushes_[brushes_.size() - 2];
            last.next = &b;
            b.prev = &last;
        }
        return b;
    }
    CKeldoBrush& Box(Vector3 at, Vector3 size, int operation = BRUSH_ADD) {
        CKeldoBrush& b = Add(operation);
        BoxValues v;
        v.topX = v.bottomX = size.x;
        v.topZ = v.bottomZ = size.z;
        v.height = size.y;
        GenerateBox(v, b);
        b.placement.SetIdentity();
        b.placement.Translate(at.x, at.y, at.z);
        b.position[0] = b.livePosition[0] = at;
        return b;
    }
    CKeldoBrush* head() { return brushes_.empty() ? nullptr : brushes_.front().get(); }
    std::vector<std::unique_ptr<CKeldoBrush>>& all() { return brushes_; }

    std::string Export(const std::vector<MapEntityRecord>& entities = {},
                       const std::string& wad = "MYWAD.WAD") {
        std::string out, error;
        EXPECT_TRUE(WriteMapText(head(), entities, wad, out, &error)) << error;
        return out;
    }

private:
    std::vector<std::unique_ptr<CKeldoBrush>> brushes_;
};

using test::Lines;

const char* kWorldHeader =
    "{\n\"message\"  \"Entering KELDOLEVEL\"\n\"wad\" \"MYWAD.WAD\"\n\"classname\" \"worldspawn\"\n";

// Every block of the world entity, as the importer reads it.
std::vector<MapBrush> WorldBlocks(const std::string& text) {
    const MapParseResult r = ParseMapText(text);
    EXPECT_TRUE(r.ok);
    return r.map.world.brushes;
}

TEST(ExportMap, EmptyLevelIsTheFiveLinesOfTheWorldEntity) {
    Level level;
    EXPECT_EQ(level.Export(), std::string(kWorldHeader) + "}\n");
    std::string out;
    EXPECT_TRUE(WriteMapText(nullptr, {}, "C:\\quake\\id1\\gfx.wad", out, nullptr));
    EXPECT_EQ(Lines(out)[2], "\"wad\" \"C:\\quake\\id1\\gfx.wad\"");
}

TEST(ExportMap, OneBoxIsOneBlockOfSixFacesWithTheBrushTexture) {
    Level level;
    CKeldoBrush& box = level.Box({0, 32, 0}, {64, 64, 64});
    box.name = "wall";
    box.polys[0].texture = FaceTexture{3, -4, 90, 0.5, 2};
    const std::string text = level.Export();
    const auto lines = Lines(text);
    ASSERT_EQ(lines.size(), 4u + 8u + 1u);
    EXPECT_EQ(lines[4], "{");
    EXPECT_EQ(lines[11], "}");
    // The box's top (editor y = 64) is Quake's z = 64, its points running counter-clockwise
    // seen from above.
    int top = 0, plain = 0;
    for (int i = 5; i < 11; ++i) {
        top += lines[i] == "( -32 -32 64 ) ( -32 32 64 ) ( 32 32 64 ) wall 3 -4 90 0.500000 2.000000";
        plain += lines[i].ends_with(") wall 0 0 0 1.000000 1.000000");
    }
    EXPECT_EQ(top, 1);
    EXPECT_EQ(plain, 5);
    const auto blocks = WorldBlocks(text);
    ASSERT_EQ(blocks.size(), 1u);
    CKeldoBrush back;
    BuildBrushFromFaces(blocks[0], back);
    const std::vector<CKeldoPoly> polys(back.polys.begin(), back.polys.begin() + back.polyCount);
    EXPECT_EQ(test::ClosedConvexProblem(polys), "");
    EXPECT_NEAR(test::MeasureSurface(polys).volume, 64.0 * 64 * 64, 1e-6);
}

// A face line of a polygon standing alone, with texture "t".
std::string FaceLineOf(const CKeldoPoly& poly, bool reversed) {
    FaceLine line;
    line.points = PolygonLinePoints(poly, reversed);
    line.plane = PlaneThrough(line.points);
    line.texture = poly.texture;
    line.texture.name = TextureName("t");
    std::string out;
    AppendFaceLine(line, false, out);
    return out;
}

TEST(ExportMap, FacePointsAreWholeOnlyWhereRoundingKeepsThePlane) {
    // Within 0.0004 of whole numbers: rounding moves the plane by less than 0.001.
    CKeldoPoly nearly;
    nearly.vertexCount = 4;
    nearly.vertices[0] = {0.0003, 0, 0};
    nearly.vertices[1] = {64, 0, -0.0004};
    nearly.vertices[2] = {64, 64, 0};
    nearly.vertices[3] = {0, 64, 0};
    nearly.texture = FaceTexture{1, 2, 3, 0.25, 1.0 / 3};
    EXPECT_EQ(FaceLineOf(nearly, false),
              "( 0 0 0 ) ( 64 0 64 ) ( 0 0 64 ) t 1 2 3 0.250000 0.3333333333333333\n");
    EXPECT_EQ(FaceLineOf(nearly, true),
              "( 0 0 64 ) ( 64 0 64 ) ( 0 0 0 ) t 1 2 3 0.250000 0.3333333333333333\n");

    // A slope through (0, 0, 0), (64, 0, 0) and (0, 37, 64.5): its corner (64, 37, 64.5) rounds to
    // (64, 37, 65), half a unit off, so the points are written exactly.
    CKeldoPoly slope;
    slope.vertexCount = 4;
    slope.vertices[0] = {0, 0, 0};
    slope.vertices[1] = {0, 37, 64.5};
    slope.vertices[2] = {64, 37, 64.5};
    slope.vertices[3] = {64, 0, 0};
    slope.texture = FaceTexture{0.5, -2.25, 12.5, 1, 1};
    EXPECT_EQ(FaceLineOf(slope, false),
              "( 0 0 0 ) ( 0 64.5 37 ) ( 64 64.5 37 ) t 0.5 -2.25 12.5 1.000000 1.000000\n");
}

TEST(ExportMap, FacePointsSpreadOverThePolygon) {
    // Vertices 0, 1 and 2 lie almost on one line; the line takes a wide triangle instead.
    CKeldoPoly p;
    p.vertexCount = 5;
    p.vertices[0] = {0, 0, 0};
    p.vertices[1] = {32, 0, -0.2};
    p.vertices[2] = {64, 0, 0};
    p.vertices[3] = {64, 0, 64};
    p.vertices[4] = {0, 0, 64};
    EXPECT_EQ(FaceLineOf(p, false), "( 0 0 0 ) ( 64 0 0 ) ( 64 64 0 ) t 0 0 0 1.000000 1.000000\n");
    EXPECT_EQ(FaceLineOf(p, true), "( 64 64 0 ) ( 64 0 0 ) ( 0 0 0 ) t 0 0 0 1.000000 1.000000\n");
}

TEST(ExportMap, NotchFacesCarryTheSubtractiveBrushsTexturesAndAlignmentsReversed) {
    Level level;
    CKeldoBrush& box = level.Box({0, 0, 0}, {128, 128, 128});
    box.name = "stone";
    CKeldoBrush& notch = level.Box({64, 64, 64}, {64, 64, 64}, BRUSH_SUBTRACT);
    notch.name = "notch";
    for (int i = 0; i < notch.polyCount; ++i)
        notch.polys[i].texture = FaceTexture{7, 8, 45, 0.5, 0.25};
    const std::string text = level.Export();
    const auto blocks = WorldBlocks(text);
    EXPECT_GT(blocks.size(), 1u);
    int intoNotch = 0;
    for (const MapBrush& b : blocks) {
        EXPECT_GE(b.faces.size(), 4u);
        for (const MapFace& f : b.faces) {
            // The box's faces are stone; the notch's faces and the caps cut along them are the
            // notch's, with its alignment.
            const bool ofNotch = f.alignment == FaceTexture{7, 8, 45, 0.5, 0.25};
            EXPECT_EQ(f.texture, ofNotch ? "notch" : "stone");
            if (!ofNotch)
                continue;
            // Every such face lies on a wall of the notch (x, y or z = 32): the notch's own
            // faces, and the caps between pieces that the walls' planes cut.
            const Vector3& p = f.points[0];
            EXPECT_TRUE((p.x == 32 && f.points[1].x == 32 && f.points[2].x == 32) ||
                        (p.y == 32 && f.points[1].y == 32 && f.points[2].y == 32) ||
                        (p.z == 32 && f.points[1].z == 32 && f.points[2].z == 32));
            // The notch's faces run reversed: they look into the notch, toward the centre
            // (48, 48, 48) of the part of the box it removes.
            const Vector3 n = Cross(f.points[1] - f.points[0], f.points[2] - f.points[0]);
            intoNotch += Dot(n, Vector3{48, 48, 48} - p) > 0 ? 1 : 0;
        }
    }
    EXPECT_GE(intoNotch, 3); // the three walls of the notch, perhaps in several pieces
}

TEST(ExportMap, OnlyVisibleSubtractiveWorldBrushesAfterABoxCarveIt) {
    struct Case {
        const char* name;
        bool subFirst;
        bool subVisible;
        bool subAround;
        size_t blocks;
        bool subOfEntity = false; // an entity's brush: its own model, carving no world brush
    };
    const Case cases[] = {
        {"earlier", true, true, false, 1},
        {"invisible", false, false, false, 1},
        {"swallows the box", false, true, true, 0},
        {"an entity's", false, true, false, 1, true},
        {"an entity's, swallowing the box", false, true, true, 1, true},
    };
    for (const Case& c : cases) {
        Level level;
        if (c.subFirst)
            level.Box({64, 64, 64}, {64, 64, 64}, BRUSH_SUBTRACT);
        level.Box({0, 0, 0}, {128, 128, 128});
        if (!c.subFirst) {
            CKeldoBrush& s = c.subAround ? level.Box({0, 0, 0}, {256, 256, 256}, BRUSH_SUBTRACT)
                                         : level.Box({64, 64, 64}, {64, 64, 64}, BRUSH_SUBTRACT);
            if (!c.subVisible)
                s.flags &= ~BRUSH_VISIBLE;
            if (c.subOfEntity) {
                s.flags |= BRUSH_ENTITY;
                s.entity = 0;
            }
        }
        const auto blocks = WorldBlocks(level.Export());
        ASSERT_EQ(blocks.size(), c.blocks) << c.name;
        if (c.blocks == 1) {
            EXPECT_EQ(blocks[0].faces.size(), 6u) << c.name;
        }
    }
}

TEST(ExportMap, EntitiesWithOriginsAndTheirBrushes) {
    Level level;
    level.Box({0, 0, 0}, {64, 64, 64});                                      // world
    CKeldoBrush& hidden = level.Box({256, 0, 0}, {64, 64, 64});              // of entity 0, not shown
    CKeldoBrush& cut = level.Box({256, 0, 0}, {16, 16, 16}, BRUSH_SUBTRACT); // of entity 0
    CKeldoBrush& other = level.Box({512, 0, 0}, {64, 64, 64});               // of entity 1, not shown
    CKeldoBrush& invisibleWorld = level.Box({-512, 0, 0}, {64, 64, 64});
    hidden.flags = BRUSH_ENTITY;
    hidden.entity = 0;
    cut.flags = BRUSH_ENTITY | BRUSH_VISIBLE;
    cut.entity = 0;
    other.flags = BRUSH_ENTITY | BRUSH_VISIBLE;
    other.entity = 1;
    invisibleWorld.flags = 0;

    MapEntityRecord door{{{"classname", "func_door"}, {"speed", "100"}}, {}, true, {}};
    MapEntityRecord light{
        {{"classname", "light"}, {"ORIGIN", "1 1 1"}, {"light", "300"}}, {10.7, -3.2, 5.9}, true, {}};
    MapEntityRecord gone{{{"classname", "func_wall"}}, {}, false, {}};
    const std::string text = level.Export({door, gone, light});
    const MapParseResult r = ParseMapText(text);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.map.world.brushes.size(), 1u);
    ASSERT_EQ(r.map.entities.size(), 2u);
    EXPECT_GT(r.map.entities[0].brushes.size(), 1u); // the invisible box, in pieces around its cavity
    EXPECT_EQ(r.map.entities[1].brushes.size(), 0u);
    EXPECT_NE(text.find("{\n\"classname\"\t\"func_door\"\n\"speed\"\t\"100\"\n{\n"), std::string::npos);
    EXPECT_NE(text.find("\"ORIGIN\"\t\"10 5 -3\"\n"), std::string::npos);
    EXPECT_EQ(text.find("func_wall"), std::string::npos);
}

TEST(ExportMap, TextTheFormatCannotCarryStopsTheExportAndNamesIt) {
    struct Case {
        const char* what;
        std::string texture, key, value, wad;
        const char* named;
    };
    const Case cases[] = {
        {"quote in texture", "a\"b", "k", "v", "W", "brush 0 (id 1)"},
        {"blank in texture", "a b", "k", "v", "W", "brush 0"},
        {"empty texture", "", "k", "v", "W", "texture name \"\""},
        {"quote in value", "t", "k", "say \"hi\"", "W", "entity 0 (light)"},
        {"line break in key", "t", "k\nx", "v", "W", "the key \"k\\nx\""},
        {"line break in wad", "t", "k", "v", "a\r\nb", "WAD path"},
    };
    test::TempDir dir;
    const std::string path = dir.File("level.map");
    for (const Case& c : cases) {
        ASSERT_TRUE(WriteFileAtomically(path, "old", nullptr));
        Level level;
        level.Box({0, 0, 0}, {64, 64, 64}).name = c.texture;
        MapEntityRecord e{{{"classname", "light"}, {c.key, c.value}}, {}, true, {}};
        std::string error;
        EXPECT_FALSE(WriteMapFile(level.head(), {e}, c.wad, path, &error)) << c.what;
        EXPECT_NE(error.find(c.named), std::string::npos) << c.what << ": " << error;
        EXPECT_EQ(*ReadWholeFile(path, nullptr), "old") << c.what;
    }
    // Hidden entities are not written, so their text does not matter.
    Level level;
    MapEntityRecord hidden{{{"k\"", "v"}}, {}, false, {}};
    std::string error;
    EXPECT_TRUE(WriteMapFile(level.head(), {hidden}, "W", path, &error)) << error;
}

TEST(ExportMap, UnwritableTargetIsReported) {
    Level level;
    level.Box({0, 0, 0}, {64, 64, 64});
    std::string error;
    EXPECT_FALSE(WriteMapFile(level.head(), {}, "W", "/nonexistent-folder/level.map", &error));
    EXPECT_FALSE(error.empty());
}

// ---------------------------------------------------------------------------------------------
// The export as geometry: the pieces are convex, have four faces or more, do not overlap, and
// fill exactly the solid of the brushes in CSG order.

struct Piece {
    std::vector<Plane> planes;
};

std::vector<Piece> PiecesOf(const std::vector<MapBrush>& blocks) {
    std::vector<Piece> pieces;
    for (const MapBrush& b : blocks) {
        Piece& p = pieces.emplace_back();
        for (const MapFace& f : b.faces) {
            CKeldoPoly t;
            t.vertexCount = 3;
            for (int i = 0; i < 3; ++i)
                t.vertices[i] = f.points[i];
            p.planes.push_back(ComputePlane(t));
        }
    }
    return pieces;
}

// Parity of a ray's crossings with the brush's world polygons: works for concave brushes too.
bool InsideBrush(const CKeldoBrush& b, const Vector3& p) {
    const Vector3 dir{0.5773, 0.5801, 0.5747};
    int crossings = 0;
    for (int i = 0; i < b.polyCount; ++i) {
        const CKeldoPoly& poly = b.worldPolys[i];
        const Plane plane = ComputePlane(poly);
        const double along = Dot(plane.normal, dir);
        if (std::fabs(along) < 1e-12)
            continue;
        const double t = -plane.Distance(p) / along;
        if (t <= 0)
            continue;
        const Vector3 q = p + dir * t;
        bool inside = true;
        for (int v = 0; v < poly.vertexCount && inside; ++v) {
            const Vector3& a = poly.vertices[v];
            const Vector3& c = poly.vertices[(v + 1) % poly.vertexCount];
            inside = Dot(Cross(c - a, q - a), plane.normal) >= 0;
        }
        crossings += inside ? 1 : 0;
    }
    return crossings % 2 == 1;
}

struct SampleReport {
    int samples = 0, solid = 0, mismatches = 0, overlaps = 0;
};

// pieces holds the pieces of each additive brush: those of one brush must not overlap; those
// of different brushes may, as the brushes do.
SampleReport SampleLevel(Level& level, const std::vector<std::vector<Piece>>& pieces, double margin) {
    Vector3 lo{1e30, 1e30, 1e30}, hi{-1e30, -1e30, -1e30};
    std::vector<Plane> brushPlanes;
    for (auto& b : level.all()) {
        b->UpdateWorld();
        lo = {std::min(lo.x, b->boundsMin.x), std::min(lo.y, b->boundsMin.y), std::min(lo.z, b->boundsMin.z)};
        hi = {std::max(hi.x, b->boundsMax.x), std::max(hi.y, b->boundsMax.y), std::max(hi.z, b->boundsMax.z)};
        for (int i = 0; i < b->polyCount; ++i)
            brushPlanes.push_back(ComputePlane(b->worldPolys[i]));
    }
    SampleReport r;
    const int n = 36;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            for (int k = 0; k < n; ++k) {
                const Vector3 p{lo.x - 8 + (hi.x - lo.x + 16) * (i + 0.3183) / n,
                                lo.y - 8 + (hi.y - lo.y + 16) * (j + 0.4142) / n,
                                lo.z - 8 + (hi.z - lo.z + 16) * (k + 0.2718) / n};
                bool nearPlane = false;
                for (const Plane& pl : brushPlanes)
                    nearPlane = nearPlane || std::fabs(pl.Distance(p)) < margin;
                for (const auto& group : pieces)
                    for (const Piece& piece : group)
                        for (const Plane& pl : piece.planes)
                            nearPlane = nearPlane || std::fabs(pl.Distance(p)) < margin;
                if (nearPlane)
                    continue;
                ++r.samples;
                // The last visible brush that holds the point decides, as in the world.
                bool solid = false;
                for (auto& b : level.all())
                    if (b->IsVisible() && InsideBrush(*b, p))
                        solid = b->operation == BRUSH_ADD;
                bool filled = false;
                for (const auto& group : pieces) {
                    int holders = 0;
                    for (const Piece& piece : group) {
                        bool in = true;
                        for (const Plane& pl : piece.planes)
                            in = in && pl.Distance(p) < 0;
                        holders += in ? 1 : 0;
                    }
                    filled = filled || holders > 0;
                    r.overlaps += holders > 1 ? 1 : 0;
                }
                r.solid += solid ? 1 : 0;
                r.mismatches += filled != solid ? 1 : 0;
            }
    return r;
}

void Turn(CKeldoBrush& b, Vector3 rotation, Vector3 shear = {}) {
    b.rotation[0] = b.liveRotation[0] = rotation;
    b.shear[0] = shear;
}

CKeldoBrush& Room(Level& l, Vector3 at, Vector3 size) {
    CKeldoBrush& b = l.Add();
    BoxValues v;
    v.topX = v.bottomX = size.x;
    v.topZ = v.bottomZ = size.z;
    v.height = size.y;
    v.hollow = true;
    GenerateBox(v, b);
    b.placement.Translate(at.x, at.y, at.z);
    b.position[0] = b.livePosition[0] = at;
    return b;
}

struct LevelCase {
    const char* name;
    void (*build)(Level&);
    double margin; // rounding to integers moves turned planes by up to about a unit
};

// Another editor's fine sphere of radius 200 about the origin: a face touching it in each of
// the bands of latitude and longitude, and one at each pole, 2 b (b - 1) + 2 in all.
MapBrush FineSphere(int bands) {
    MapBrush b;
    auto face = [&b](const Vector3& n) {
        const Vector3 p = n * 200.0;
        const Vector3 a = std::fabs(n.y) < 0.9 ? Vector3{0, 1, 0} : Vector3{1, 0, 0};
        Vector3 u = Cross(a, n);
        u = u * (1.0 / Length(u));
        const Vector3 v = Cross(n, u);
        MapFace& f = b.faces.emplace_back();
        f.points[0] = p;
        f.points[1] = p + u * 64.0;
        f.points[2] = p + v * 64.0;
        f.texture = "sphere";
    };
    for (int i = 1; i < bands; ++i)
        for (int j = 0; j < 2 * bands; ++j) {
            const double theta = M_PI * i / bands, phi = M_PI * j / bands;
            face({std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)});
        }
    face({0, 1, 0});
    face({0, -1, 0});
    return b;
}

const LevelCase kLevels[] = {
    {"two boxes",
     [](Level& l) {
         l.Box({0, 0, 0}, {128, 64, 128});
         l.Box({64, 64, 0}, {64, 128, 64});
     },
     0.01},
    {"hollow box",
     [](Level& l) {
         BoxValues v;
         v.hollow = true;
         GenerateBox(v, l.Add());
     },
     0.01},
    {"staircase", [](Level& l) { GenerateStaircase(StaircaseValues{}, l.Add()); }, 0.01},
    {"notches",
     [](Level& l) {
         l.Box({0, 0, 0}, {256, 128, 256});
         l.Box({128, 64, 128}, {96, 96, 96}, BRUSH_SUBTRACT);
         l.Box({-100, 0, 0}, {32, 200, 32}, BRUSH_SUBTRACT);
         l.Box({0, 0, 0}, {64, 64, 64}, BRUSH_SUBTRACT);
         l.Box({0, 0, 0}, {32, 32, 32}); // filled again: a later brush wins
     },
     0.01},
    {"turned and sheared",
     [](Level& l) {
         Turn(l.Box({0, 0, 0}, {200, 100, 150}), {700, 300, 0});
         Turn(l.Box({150, 20, 0}, {100, 100, 100}), {0, 0, 1000}, {0.3, 0, 0.2});
         Turn(l.Box({60, 40, 30}, {80, 80, 80}, BRUSH_SUBTRACT), {1200, 500, 200});
     },
     1.5},
    // Past the compilers' 32 faces: a convex brush alone is cut in two until its halves take
    // them, and a carved one is decomposed first.
    {"a fine sphere", [](Level& l) { BuildBrushFromFaces(FineSphere(10), l.Add()); }, 0.01},
    {"a fine sphere with a notch",
     [](Level& l) {
         BuildBrushFromFaces(FineSphere(10), l.Add());
         l.Box({100, -40, -40}, {200, 80, 80}, BRUSH_SUBTRACT);
     },
     0.01},
    {"hollow box with a door",
     [](Level& l) {
         BoxValues v;
         v.hollow = true;
         v.topX = v.bottomX = 256;
         GenerateBox(v, l.Add());
         l.Box({128, -16, 0}, {64, 64, 48}, BRUSH_SUBTRACT);
     },
     0.01},
    // Faces lying exactly on other faces.
    {"doorway as thick as its wall",
     [](Level& l) {
         l.Box({0, 0, 0}, {16, 128, 256});
         l.Box({0, -16, 0}, {16, 96, 64}, BRUSH_SUBTRACT);
     },
     0.01},
    {"notch flush with two faces",
     [](Level& l) {
         l.Box({0, 0, 0}, {256, 256, 256});
         l.Box({96, 96, 0}, {64, 64, 128}, BRUSH_SUBTRACT);
     },
     0.01},
    {"box added flush with another",
     [](Level& l) {
         l.Box({0, 0, 0}, {128, 128, 128});
         l.Box({32, 32, 0}, {64, 64, 128});
     },
     0.01},
    {"two rooms sharing a wall with a flush doorway",
     [](Level& l) {
         Room(l, {0, 0, 0}, {256, 128, 256});
         Room(l, {240, 0, 0}, {256, 128, 256});
         l.Box({120, 0, 0}, {16, 96, 64}, BRUSH_SUBTRACT);
     },
     0.01},
    {"flush boxes turned 45 degrees",
     [](Level& l) {
         Turn(l.Box({0, 0, 0}, {128, 128, 128}), {1024, 0, 0});
         Turn(l.Box({0, 32, 0}, {128, 64, 64}), {1024, 0, 0});
         Turn(l.Box({0, -16, 0}, {128, 96, 32}, BRUSH_SUBTRACT), {1024, 0, 0});
     },
     1.5},
};

TEST(ExportMapGeometry, PiecesAreConvexDisjointAndFillTheSolidExactly) {
    for (const LevelCase& c : kLevels) {
        Level level;
        c.build(level);
        const auto blocks = WorldBlocks(level.Export());
        ASSERT_FALSE(blocks.empty()) << c.name;
        const std::vector<test::QEntity> read = test::ReadQuakeMap(level.Export());
        for (const test::QBrush& b : read[0].brushes)
            EXPECT_EQ(test::SolidProblem(b), "") << c.name;
        for (const MapBrush& b : blocks) {
            EXPECT_GE(b.faces.size(), 4u) << c.name;
            CKeldoBrush piece;
            BuildBrushFromFaces(b, piece);
            const std::vector<CKeldoPoly> polys(piece.polys.begin(), piece.polys.begin() + piece.polyCount);
            EXPECT_EQ(test::ClosedConvexProblem(polys), "") << c.name;
        }
        std::vector<std::vector<Piece>> perBrush;
        for (auto& b : level.all()) {
            if (b->operation != BRUSH_ADD)
                continue;
            std::string one = "{\n";
            WriteBrush(*b, one);
            perBrush.push_back(PiecesOf(WorldBlocks(one + "}\n")));
        }
        const SampleReport r = SampleLevel(level, perBrush, c.margin);
        EXPECT_GT(r.solid, 100) << c.name;
        EXPECT_EQ(r.mismatches, 0) << c.name << " of " << r.samples;
        EXPECT_EQ(r.overlaps, 0) << c.name;
    }
}

TEST(ExportMapGeometry, ExportImportExportKeepsEveryPlane) {
    // Turned faces too: their points are written exactly where whole numbers would tilt them.
    for (const LevelCase& c : kLevels) {
        Level level;
        c.build(level);
        const std::string first = level.Export();
        const MapParseResult parsed = ParseMapText(first);
        Level again;
        for (const MapBrush& b : parsed.map.world.brushes)
            BuildBrushFromFaces(b, again.Add());
        const std::string second = again.Export();
        EXPECT_EQ(test::PlaneSet(WorldBlocks(first)), test::PlaneSet(WorldBlocks(second))) << c.name;
    }
}

// Scenes of boxes on a coarse grid, where faces meet flush as often as not, some turned, hollow
// or subtractive: every block the export writes is a solid the compiler takes. With
// KELDO_EXPORT_SCENES=DIR the scenes' maps are written there, for a compiler run by hand.
TEST(ExportMapGeometry, RandomScenesExportOnlyCompilableSolids) {
    std::mt19937 random(1313);
    const char* keep = std::getenv("KELDO_EXPORT_SCENES");
    for (int scene = 0; scene < 24; ++scene) {
        Level level;
        std::uniform_int_distribution<int> cell(-3, 3), side(1, 4), kind(0, 9);
        level.Box({0, 0, 0}, {512, 512, 512});
        for (int i = 0; i < 8; ++i) {
            const int k = kind(random);
            CKeldoBrush& b = level.Box({64.0 * cell(random), 64.0 * cell(random), 64.0 * cell(random)},
                                       {64.0 * side(random), 64.0 * side(random), 64.0 * side(random)},
                                       k < 4 ? BRUSH_SUBTRACT : BRUSH_ADD);
            if (k == 9)
                Turn(b, {1024, 0, 0}); // 45 degrees about Y
            if (k == 8) {
                BoxValues v;
                v.hollow = true;
                v.topX = v.bottomX = v.topZ = v.bottomZ = 192;
                GenerateBox(v, b);
            }
        }
        const std::string text = level.Export();
        if (keep)
            WriteFileAtomically(
                (std::filesystem::path(keep) / ("scene" + std::to_string(scene) + ".map")).string(), text,
                nullptr);
        const std::vector<test::QEntity> read = test::ReadQuakeMap(text);
        for (const test::QBrush& b : read[0].brushes)
            EXPECT_EQ(test::SolidProblem(b), "") << "scene " << scene;
    }
}

// Real maps: every brush is convex, so it comes back as one block with its planes, equal to
// 1e-4 in the normal and 0.1 unit in distance (PlaneSet), every face within 0.001 unit of its
// plane's: an imported face is written through the points it was read with.
TEST(ExportMapCorpus, ImportedMapsExportOneBlockPerBrushWithItsPlanes) {
    const auto dir = test::CorpusDir();
    if (dir.empty())
        KELDO_SKIP_UNLESS_CI("no corpus");
    int mapsRead = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir / "maps")) {
        if (std::filesystem::file_size(e.path()) > 250000)
            continue; // the large ones are in the benchmarks
        ++mapsRead;
        const std::string name = e.path().filename().string();
        const MapParseResult r = ParseMapText(*ReadWholeFile(e.path().string(), nullptr));
        Level level;
        for (const MapBrush& b : r.map.world.brushes)
            BuildBrushFromFaces(b, level.Add());
        const auto blocks = WorldBlocks(level.Export());
        ASSERT_EQ(blocks.size(), r.map.world.brushes.size()) << name;
        int changed = 0;
        for (size_t i = 0; i < blocks.size(); ++i) {
            const auto before = test::PlaneSet({r.map.world.brushes[i]}), after = test::PlaneSet({blocks[i]});
            std::vector<std::tuple<long, long, long, long>> gone;
            std::set_difference(before.begin(), before.end(), after.begin(), after.end(),
                                std::back_inserter(gone));
            changed += static_cast<int>(gone.size());
            // Every face of the imported brush lies on a plane of its block facing the same way.
            const CKeldoBrush& brush = *level.all()[i];
            for (int j = 0; j < brush.polyCount; ++j) {
                const CKeldoPoly& face = brush.polys[j];
                const Vector3 normal = ComputePlane(face).normal;
                double nearest = HUGE_VAL;
                for (const MapFace& f : blocks[i].faces) {
                    const Plane plane = test::FacePlane(f);
                    if (Dot(plane.normal, normal) < 0.99)
                        continue;
                    double far = 0;
                    for (int v = 0; v < face.vertexCount; ++v)
                        far = std::max(far, std::fabs(plane.Distance(face.vertices[v])));
                    nearest = std::min(nearest, far);
                }
                EXPECT_LE(nearest, PLANE_EPSILON) << name << " brush " << i << " face " << j;
            }
        }
        EXPECT_EQ(changed, 0) << name;
    }
    EXPECT_EQ(mapsRead, 8);
}

// Whatever a mutated map holds, importing and exporting it again finishes.
TEST(ExportMapCorpus, MutatedMapsExportWithoutCrashing) {
    const auto dir = test::CorpusDir();
    if (dir.empty())
        KELDO_SKIP_UNLESS_CI("no corpus");
    const std::string source = *ReadWholeFile((dir / "maps" / "lq_slope.map").string(), nullptr);
    std::mt19937 rng(99);
    const char* inserts[] = {"}", "(", ")", "1e300", "-1e30", "nan", "0 0 0", "\n"};
    for (int round = 0; round < 40; ++round) {
        std::string text = source;
        for (int e = 0; e < 30; ++e) {
            const size_t at = rng() % text.size();
            if (rng() % 2)
                text.erase(at, 1 + rng() % 8);
            else
                text.insert(at, inserts[rng() % std::size(inserts)]);
        }
        const MapParseResult r = ParseMapText(text);
        Level level;
        for (const MapBrush& b : r.map.world.brushes)
            BuildBrushFromFaces(b, level.Add());
        std::string out;
        WriteMapText(level.head(), {}, "W", out, nullptr);
    }
}

} // namespace
} // namespace keldo
