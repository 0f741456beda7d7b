// SPDX-License-Identifier: GPL-2.0-or-later
#include "brushes/Brush.h"
#include "exchange/MapFile.h"
#include "exchange/MapTokenizer.h"
#include "platform/Files.h"
#include "support/TestSupport.h"

#include "SolidChecks.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace keldo {
namespace {

// Tests the import in its stages: splitting text into tokens, parsing them into brushes and
// entities, and cutting a brush's face planes into closed polygons. Small helpers carry most
// tests: Tokens collects a whole text, kBoxFaces supplies a box that cases alter, and Imported
// turns lists of points into a map text, parses it and returns the cut polygons. Points are
// written in the file's axes, where z is up, and results are checked in the editor's, where y is
// up. The last test covers the whole-number form of an origin.
std::vector<std::string> Tokens(std::string_view text) {
    MapTokenizer tok(text);
    std::vector<std::string> out;
    while (tok.NextToken())
        out.emplace_back(tok.token());
    return out;
}

// Braces and parentheses are tokens only when they stand alone; inside a word they belong to it,
// as in "{fence", because texture names may start that way. Quoted text keeps its quotes and hides
// braces and comment marks, and an unclosed quote runs to the end of the text.
TEST(MapTokenizer, SplitsWordsSkipsCommentsAndKeepsQuotedTextWhole) {
    struct Case {
        const char* text;
        std::vector<std::string> tokens;
    };
    const Case cases[] = {
        {"{ }", {"{", "}"}},
        {"\t{\r\n(\v1\f2 )\r\n}", {"{", "(", "1", "2", ")", "}"}},
        {"// comment { (\n{ // brush 0\n}", {"{", "}"}},
        {"}// at the end of a word", {"}"}},
        {"\"wad\" \"a//b { c }\" }", {"\"wad\"", "\"a//b { c }\"", "}"}},
        {"\"never closed { }", {"\"never closed { }"}},
        {"{fence +0slip *water", {"{fence", "+0slip", "*water"}},
        {"1e-15 -2.5E+3}", {"1e-15", "-2.5E+3}"}},
        {"no final line end }", {"no", "final", "line", "end", "}"}},
        {"", {}},
        {"   \r\n// only a comment", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Tokens(c.text), c.tokens) << c.text;
}

// Unlike the tokens above, these strings come without their quotes. A false return has three
// causes, and stop() tells them apart: an opening brace, a closing brace, or 0 for the end of the
// text. The brace is consumed, so the next call goes on behind it.
TEST(MapTokenizer, NextStringStopsAtBracesAndDropsLineBreaks) {
    MapTokenizer tok("\"key\" \"a { b } // c\" // note\n \"two\r\nlines\" { }");
    std::string s;
    ASSERT_TRUE(tok.NextString(s));
    EXPECT_EQ(s, "key");
    ASSERT_TRUE(tok.NextString(s));
    EXPECT_EQ(s, "a { b } // c");
    ASSERT_TRUE(tok.NextString(s));
    EXPECT_EQ(s, "twolines");
    EXPECT_FALSE(tok.NextString(s));
    EXPECT_EQ(tok.stop(), '{');
    EXPECT_FALSE(tok.NextString(s));
    EXPECT_EQ(tok.stop(), '}');
    EXPECT_FALSE(tok.NextString(s));
    EXPECT_EQ(tok.stop(), 0);
}

const char* kBoxFaces = "( 0 0 0 ) ( 0 64 0 ) ( 0 0 64 ) left 1 2 3 0.5 2\n"
                        "( 64 0 0 ) ( 64 0 64 ) ( 64 64 0 ) right 0 0 0 1 1\n"
                        "( 0 0 0 ) ( 0 0 64 ) ( 64 0 0 ) front 0 0 0 1 1\n"
                        "( 0 64 0 ) ( 64 64 0 ) ( 0 64 64 ) back 0 0 0 1 1\n"
                        "( 0 0 0 ) ( 64 0 0 ) ( 0 64 0 ) floor 0 0 0 1 1\n"
                        "( 0 0 64 ) ( 0 64 64 ) ( 64 0 64 ) top 0 0 0 1 1\n";

// Copies the polygons in use; entries of the store past polyCount are not part of the brush.
std::vector<CKeldoPoly> PolysOf(const CKeldoBrush& b) {
    return {b.polys.begin(), b.polys.begin() + b.polyCount};
}

TEST(MapParse, ReadsFacesWithAxisSwapAlignmentAndLastTextureName) {
    const MapParseResult r =
        ParseMapText(std::string("{\n\"classname\" \"worldspawn\"\n{\n") + kBoxFaces + "}\n}\n");
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(r.map.world.brushes.size(), 1u);
    const MapBrush& b = r.map.world.brushes[0];
    ASSERT_EQ(b.faces.size(), 6u);
    EXPECT_EQ(b.faces[0].points[1], (Vector3{0, 0, 64})); // Quake (0 64 0) is editor (0, 0, 64)
    EXPECT_EQ(b.faces[0].texture, "left");
    EXPECT_EQ(b.faces[0].alignment, (FaceTexture{1, 2, 3, 0.5, 2.0}));
    EXPECT_FALSE(b.faces[0].alignment.IsValve());

    CKeldoBrush brush;
    FaceCutReport report;
    // The parser only records points and alignment. The polygons, the brush's name and the
    // operation are checked after this call.
    BuildBrushFromFaces(b, brush, &report);
    EXPECT_EQ(brush.polyCount, 6);
    EXPECT_EQ(brush.name, "top");
    EXPECT_EQ(brush.operation, BRUSH_ADD);
    // Every face keeps its own texture, and the points it was read with.
    const char* names[6] = {"left", "right", "front", "back", "floor", "top"};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(brush.polys[i].texture.name.str(), names[i]);
    // A parsed face keeps its texture name beside the alignment, while a polygon's texture holds
    // both, so the name is added before the two are compared.
    FaceTexture first{1, 2, 3, 0.5, 2.0};
    first.name = TextureName("left");
    EXPECT_EQ(brush.polys[0].texture, first);
    ASSERT_TRUE(brush.HasFacePoints());
    // The points are kept next to the polygons as they were read, already in the editor's axes.
    EXPECT_EQ(brush.facePoints[0].p[1], b.faces[0].points[1]);
    EXPECT_EQ(test::ClosedConvexProblem(PolysOf(brush)), "");
    // The box measures 64 cubed, which is 262,144; a wrong size would show here even if the
    // surface closed.
    EXPECT_NEAR(test::MeasureSurface(PolysOf(brush)).volume, 64.0 * 64 * 64, 1e-3);
    // Closure and volume do not depend on where the box lies, so each coordinate must also be 0 or
    // 64.
    for (const CKeldoPoly& p : PolysOf(brush))
        for (int i = 0; i < p.vertexCount; ++i)
            for (double c : {p.vertices[i].x, p.vertices[i].y, p.vertices[i].z})
                EXPECT_TRUE(std::fabs(c) < 1e-6 || std::fabs(c - 64) < 1e-6) << c;
}

// The form is decided for each face: the first has bracketed axes and the second plain offsets, in
// one brush. Line ends with a carriage return, exponents such as 1.5E+1 for 15, and texture names
// starting with a brace or a star must all read correctly too.
TEST(MapParse, ReadsValveFacesPerFaceAndRealWorldWords) {
    const MapParseResult r =
        ParseMapText("// Game: Quake\r\n{\r\n\"classname\" \"worldspawn\"\r\n\"note\" \"{ } //\"\r\n"
                     "{\r\n( 0 0 0 ) ( 0 1e1 0 ) ( 0 0 10 ) {fence [ 0 -1 0 -32.75 ] "
                     "[ 0 0 -1 16 ] 90 0.5 -1\r\n"
                     "( 1.5E+1 0 0 ) ( 15 0 10 ) ( 15 10 0 ) *water 4.9 -7.9 45 1 1\r\n}\r\n}");
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(r.map.world.brushes.size(), 1u);
    const MapBrush& b = r.map.world.brushes[0];
    ASSERT_EQ(b.faces.size(), 2u);
    EXPECT_EQ(b.faces[0].texture, "{fence");
    // The offsets are the fourth numbers in the brackets, -32.75 and 16; the rotation and the two
    // scales follow behind them.
    FaceTexture valve{-32.75, 16, 90, 0.5, -1.0};
    valve.form = TextureForm::Valve220;
    valve.uAxis = {0, 0, -1}; // Quake (0 -1 0) is editor (0, 0, -1)
    valve.vAxis = {0, -1, 0};
    EXPECT_EQ(b.faces[0].alignment, valve);
    EXPECT_EQ(b.faces[0].points[1], (Vector3{0, 0, 10}));
    EXPECT_EQ(b.faces[1].points[0], (Vector3{15, 0, 0}));
    EXPECT_EQ(b.faces[1].alignment, (FaceTexture{4.9, -7.9, 45, 1.0, 1.0})); // reals throughout
    // The braces and slashes in the note are quoted, so they neither open a block nor start a
    // comment, and both pairs arrive.
    EXPECT_EQ(r.map.world.pairs.size(), 2u);
}

TEST(MapParse, AlignmentsNoFaceCanUseGetSoundDefaults) {
    // Scales of 0, and Valve axes of no length or along the face's normal: scales 1, and the
    // standard form for those axes (offsets that are not finite are refused by the reader).
    const std::string faces = "( 0 0 0 ) ( 0 64 0 ) ( 0 0 64 ) a 0 0 0 0 0\n"
                              "( 64 0 0 ) ( 64 0 64 ) ( 64 64 0 ) b [ 0 0 0 8 ] [ 0 0 -1 4 ] 15 2 2\n"
                              "( 0 0 0 ) ( 0 0 64 ) ( 64 0 0 ) c [ 0 1 0 0 ] [ 0 0 -1 0 ] 0 1 1\n"
                              "( 0 64 0 ) ( 64 64 0 ) ( 0 64 64 ) d [ 1 0 0 0 ] [ 0 0 -1 0 ] 0 1 0\n"
                              "( 0 0 0 ) ( 64 0 0 ) ( 0 64 0 ) e 0 0 0 1 1\n"
                              "( 0 0 64 ) ( 0 64 64 ) ( 64 0 64 ) f 0 0 0 1 1\n";
    const MapParseResult r = ParseMapText("{\n\"classname\" \"worldspawn\"\n{\n" + faces + "}\n}\n");
    ASSERT_EQ(r.map.world.brushes.size(), 1u);
    CKeldoBrush brush;
    BuildBrushFromFaces(r.map.world.brushes[0], brush);
    ASSERT_EQ(brush.polyCount, 6);
    EXPECT_EQ(brush.polys[0].texture, (FaceTexture{0, 0, 0, 1, 1, TextureName("a")}));
    EXPECT_FALSE(brush.polys[1].texture.IsValve()); // an axis of no length
    // Falling back to the standard form replaces the axes only; the offset of 8 from the bracket
    // is kept.
    EXPECT_EQ(brush.polys[1].texture.xOffset, 8);
    EXPECT_FALSE(brush.polys[2].texture.IsValve()); // u along the normal of a face facing -y
    // These axes lie in the face's plane and are usable, so the Valve form stays and only the y
    // scale of 0 becomes 1.
    EXPECT_TRUE(brush.polys[3].texture.IsValve());
    EXPECT_EQ(brush.polys[3].texture.yScale, 1.0);
}

// Line breaks between pairs and blocks are optional, a quoted brace does not close the entity, and
// a world without brushes is accepted. A key with an empty value is kept as a pair.
TEST(MapParse, EntitiesGetTheirPairsAndBrushes) {
    const MapParseResult r =
        ParseMapText(std::string("{ \"classname\" \"worldspawn\" }\n"
                                 "{ \"classname\" \"func_door\" \"message\" \"a } b\"\n{\n") +
                     kBoxFaces + "}\n{\n" + kBoxFaces +
                     "}\n}\n{ \"classname\" \"light\" \"origin\" \"1 2 3\" \"lonely\" \"\" }");
    ASSERT_TRUE(r.ok);
    EXPECT_TRUE(r.map.world.brushes.empty());
    ASSERT_EQ(r.map.entities.size(), 2u);
    EXPECT_EQ(r.map.entities[0].brushes.size(), 2u);
    ASSERT_EQ(r.map.entities[0].pairs.size(), 2u);
    EXPECT_EQ(r.map.entities[0].pairs[1].second, "a } b");
    ASSERT_EQ(r.map.entities[1].pairs.size(), 3u);
    EXPECT_EQ(r.map.entities[1].pairs[2], (std::pair<std::string, std::string>{"lonely", ""}));
}

TEST(MapParse, AFileThatCannotBeParsedIsRefusedWithItsLine) {
    const std::string box = std::string("{\n\"classname\" \"worldspawn\"\n{\n") + kBoxFaces + "}\n}\n";
    // Changes the first match only. If the pattern is not in the text, the replace throws, so a
    // case cannot quietly run on the unaltered box.
    auto replaced = [&box](const std::string& from, const std::string& to) {
        std::string text = box;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    struct Case {
        std::string text;
        std::string message; // after "in.map: "
    };
    // The line reported is where reading stopped, not always where the mistake was made. With
    // "front" removed, the first 0 is taken as the texture name, the other four numbers fill the
    // offsets, the rotation and the x scale, and the y scale is what is missing at the end of the
    // line. An unclosed quote is reported where it opened, with its text shortened and its control
    // characters escaped.
    const Case cases[] = {
        {"", "line 1: expected \"{\" to open the world entity, found the end of the file"},
        {" \n// only a comment\n",
         "line 3: expected \"{\" to open the world entity, found the end of the file"},
        {"\x7f"
         "ELF\x01\x02",
         "line 1: expected \"{\" to open the world entity, found \"\\x7fELF\\x01\\x02\""},
        {"\"classname\" \"worldspawn\" }",
         "line 1: expected \"{\" to open the world entity, found \"\"classname\"\""},
        {box.substr(0, box.size() / 2),
         "line 6: expected the texture's x offset or \"[\", found the end of the file"},
        {box.substr(0, box.size() - 2), "line 11: expected \"}\" to close the entity opened on line 1, "
                                        "found the end of the file"},
        {replaced("( 64 0 0 ) ( 64 0 64 )", "( abc 0 0 ) ( 64 0 64 )"),
         "line 5: expected a number of the face's point 1, found \"abc\""},
        {replaced("( 64 0 0 ) ( 64 0 64 )", "( 64 0 0 ) 64 0 64 )"),
         "line 5: expected \"(\" to start the face's point 2, found \"64\""},
        {replaced("front 0 0 0 1 1", "0 0 0 1 1"),
         "line 6: expected the texture's y scale, found the end of the line"},
        {replaced("( 64 0 0 ) ( 64 0 64 ) ( 64 64 0 ) right", "( 64 0 0 ) ( 64 0 64 ) right"),
         "line 5: expected \"(\" to start the face's point 3, found \"right\""},
        {replaced("{\n(", "("), "line 3: expected a quoted key, \"{\" or \"}\" to close the entity opened on "
                                "line 1, found \"(\""},
        {replaced("}\n}\n", "{\n}\n"), "line 10: expected \"(\" to start a face or \"}\" to close the brush "
                                       "opened on line 3, found \"{\""},
        {replaced("\"worldspawn\"", "\"worldspawn"),
         "line 2: expected a closing quote, found \"\"worldspawn\\x0a{\\x0a( 0 0 0 ) ...\""},
        {replaced("left 1 2 3", "left nan 2 3"),
         "line 4: expected the texture's x offset or \"[\", found \"nan\""},
        {replaced("\"classname\" \"worldspawn\"", "\"lonely\""),
         "line 3: expected a quoted value for the key \"lonely\", found \"{\""},
        {replaced("( 0 0 0 ) ( 0 64 0 ) ( 0 0 64 ) left", "(0 0 0) ( 0 64 0 ) ( 0 0 64 ) left"),
         "line 4: expected \"(\" to start a face or \"}\" to close the brush opened on line 3, found \"(0\""},
        {replaced("left 1 2 3 0.5 2", "left 1 2 3 0.5x 2"),
         "line 4: expected the texture's x scale, found \"0.5x\""},
        {replaced("top 0 0 0 1 1", "top [ 1 0 0 0 ] [ 0 1 0 ] 0 1 1"),
         "line 9: expected a number of the texture's v axis, found \"]\""},
        {box + "classname", "line 12: expected \"{\" to open an entity, found \"classname\""},
    };
    for (const Case& c : cases) {
        const MapParseResult r = ParseMapText(c.text, "in.map");
        EXPECT_FALSE(r.ok) << c.text;
        EXPECT_EQ(r.message, "in.map: " + c.message) << c.text;
        // A refusal hands back nothing of what was read before the fault, so a caller cannot pick
        // up half a map.
        EXPECT_TRUE(r.map.world.brushes.empty() && r.map.entities.empty() && r.map.world.pairs.empty());
    }
    // What other games' editors add after a face's alignment on its line is read past.
    const MapParseResult flags = ParseMapText(replaced("top 0 0 0 1 1", "top 0 0 0 1 1 0 0 0"));
    ASSERT_TRUE(flags.ok) << flags.message;
    ASSERT_EQ(flags.map.world.brushes.size(), 1u);
    EXPECT_EQ(flags.map.world.brushes[0].faces.size(), 6u);
    // A brush carries the line of its opening brace and a face its own line; the import warnings
    // refer to these.
    EXPECT_EQ(flags.map.world.brushes[0].line, 3);
    EXPECT_EQ(flags.map.world.brushes[0].faces[5].line, 9);
}

// Ten faces go in. One has no plane and three add nothing to the solid, which leaves the six of
// the box.
TEST(FaceCutting, MendsRedundantRepeatedAndCollinearFaces) {
    std::string faces = kBoxFaces;
    faces += "( 0 0 200 ) ( 0 64 200 ) ( 64 0 200 ) far 0 0 0 1 1\n"; // a plane above the box
    faces += "( 0 0 64 ) ( 0 64 64 ) ( 64 0 64 ) again 0 0 0 1 1\n";  // the top plane once more
    faces += "( 0 0 0 ) ( 1 1 1 ) ( 2 2 2 ) line 0 0 0 1 1\n";        // no plane at all
    // The plane is y + z = 128, which meets the box only where y and z are both 64, so no area is
    // left for a polygon.
    faces += "( 0 64 64 ) ( 64 64 64 ) ( 0 0 128 ) edge 0 0 0 1 1\n"; // touches only an edge
    // A world block without any pairs parses as well, so the classname line is left out here.
    const MapParseResult r = ParseMapText("{\n{\n" + faces + "}\n}");
    ASSERT_EQ(r.map.world.brushes.size(), 1u);
    CKeldoBrush brush;
    FaceCutReport report;
    BuildBrushFromFaces(r.map.world.brushes[0], brush, &report);
    EXPECT_EQ(brush.polyCount, 6);
    EXPECT_EQ(report.collinear, 1);
    EXPECT_EQ(report.redundant, 3);
    // The name comes from the last face in the text even though that face was itself left out.
    EXPECT_EQ(brush.name, "edge");
    EXPECT_EQ(test::ClosedConvexProblem(PolysOf(brush)), "");
}

TEST(FaceCutting, BrushOfManyFacesGrowsItsStore) {
    // A prism of 150 sides: more faces than the 100 the format's reader reserves.
    const int sides = 150;
    std::string text = "{\n{\n";
    for (int i = 0; i < sides; ++i) {
        // The angles of this side's two corners. The last side ends at a full turn, where the
        // first one began, so the ring closes.
        const double a = 2 * M_PI * i / sides, b = 2 * M_PI * (i + 1) / sides;
        const double x0 = 512 * std::cos(a), y0 = 512 * std::sin(a), x1 = 512 * std::cos(b),
                     y1 = 512 * std::sin(b);
        // The corner further round comes first, which turns the plane's front away from the axis.
        // With the two swapped, the sides would face inward and enclose nothing.
        text += "( " + std::to_string(x1) + " " + std::to_string(y1) + " 0 ) ( " + std::to_string(x0) + " " +
                std::to_string(y0) + " 0 ) ( " + std::to_string(x1) + " " + std::to_string(y1) +
                " 64 ) side 0 0 0 1 1\n";
    }
    text += "( 0 0 0 ) ( 1 0 0 ) ( 0 1 0 ) bottom 0 0 0 1 1\n( 0 0 64 ) ( 0 1 64 ) ( 1 0 64 ) top 0 0 0 1 "
            "1\n}\n}";
    const MapParseResult r = ParseMapText(text);
    ASSERT_EQ(r.map.world.brushes.size(), 1u);
    ASSERT_EQ(r.map.world.brushes[0].faces.size(), size_t(sides + 2));
    CKeldoBrush brush;
    FaceCutReport report;
    BuildBrushFromFaces(r.map.world.brushes[0], brush, &report);
    ASSERT_EQ(brush.polyCount, sides + 2);
    // Closed, though its caps lost corners: the import takes it.
    EXPECT_TRUE(report.closed);
    // An empty reason means that the brush can be used.
    EXPECT_EQ(UnusableBrushReason(brush, report), "");
    // The caps would need 150 corners; the polygon record keeps 32 of them, so only the sides
    // are checked for closure: each is a rectangle standing from height 0 to 64 (the editor's y)
    // with its corners on the circle of radius 512, and together they close around the axis
    // (their area vectors cancel) with the area of 150 chords of that circle times 64.
    std::vector<CKeldoPoly> ring;
    for (int i = 0; i < sides; ++i) {
        // Polygons follow the order of the faces in the text, so the first 150 are the sides and
        // the two caps come after them.
        const CKeldoPoly& side = brush.polys[i];
        ASSERT_EQ(side.vertexCount, 4) << i;
        for (int v = 0; v < 4; ++v) {
            const Vector3& p = side.vertices[v];
            EXPECT_NEAR(std::hypot(p.x, p.z), 512, 1e-3) << i;
            EXPECT_TRUE(std::fabs(p.y) < 1e-6 || std::fabs(p.y - 64) < 1e-6) << i << ": " << p.y;
        }
        ring.push_back(side);
    }
    const test::SurfaceMeasure m = test::MeasureSurface(ring);
    // A chord is 2 * 512 * sin(pi / 150), about 21.45 long; 150 of them, 64 high, give about
    // 205,872.
    const double area = sides * 2 * 512 * std::sin(M_PI / sides) * 64;
    EXPECT_NEAR(m.area, area, 1e-3 * area);
    // Area vectors of a ring that closes add up to zero; a missing or reversed side would leave a
    // remainder far above this limit.
    EXPECT_LT(Length(m.areaSum), 1e-6 * area);
}

// A brush of the given faces, each "( a ) ( b ) ( c ) name": three points of the file.
std::vector<CKeldoPoly> Imported(const std::vector<std::array<Vector3, 3>>& faces) {
    std::string text = "{\n{\n";
    for (const auto& f : faces) {
        for (const Vector3& p : f)
            text +=
                "( " + std::to_string(p.x) + " " + std::to_string(p.y) + " " + std::to_string(p.z) + " ) ";
        text += "wall 0 0 0 1 1\n";
    }
    const MapParseResult r = ParseMapText(text + "}\n}\n");
    // A fatal assertion cannot be used in a function that returns a value, so the failure is
    // recorded here and the check below keeps an empty list from being indexed.
    EXPECT_EQ(r.map.world.brushes.size(), 1u);
    CKeldoBrush brush;
    if (!r.map.world.brushes.empty())
        BuildBrushFromFaces(r.map.world.brushes[0], brush);
    return PolysOf(brush);
}

// The six faces of the box from lo to hi, with points on its corners, wound as Quake's.
std::vector<std::array<Vector3, 3>> BoxFaces(const Vector3& lo, const Vector3& hi) {
    // The order is low x, high x, low y, high y, bottom, top. In each triple the third edge
    // crossed with the second points out of the box, and faces added by a caller must be wound the
    // same way.
    return {{{{lo.x, lo.y, lo.z}, {lo.x, hi.y, lo.z}, {lo.x, lo.y, hi.z}}},
            {{{hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, lo.z}}},
            {{{lo.x, lo.y, lo.z}, {lo.x, lo.y, hi.z}, {hi.x, lo.y, lo.z}}},
            {{{lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, hi.z}}},
            {{{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {lo.x, hi.y, lo.z}}},
            {{{lo.x, lo.y, hi.z}, {lo.x, hi.y, hi.z}, {hi.x, lo.y, hi.z}}}};
}

TEST(FaceCutting, BrushesAnywhereInTheMapImportClosed) {
    // 64-unit boxes at +-9,000 and out to +-65,536 on every axis.
    for (double far : {9000.0, 65472.0})
        for (int signs = 0; signs < 8; ++signs) {
            // Each bit of signs moves one axis to the negative side. With far at 9000 and signs at
            // 5, the low corner is (-9064, 9000, -9064), so the box still ends at 9000 from the
            // origin on each axis.
            const Vector3 lo{signs & 1 ? -far - 64 : far, signs & 2 ? -far - 64 : far,
                             signs & 4 ? -far - 64 : far};
            const auto polys = Imported(BoxFaces(lo, lo + Vector3{64, 64, 64}));
            EXPECT_EQ(polys.size(), 6u) << far << " " << signs;
            EXPECT_EQ(test::ClosedConvexProblem(polys), "") << far << " " << signs;
        }
    // A box with a 45-degree face cutting off its edge, at each corner of a +-4096 map.
    for (double x : {-4096.0, 4032.0})
        for (double y : {-4096.0, 4032.0}) {
            const Vector3 lo{x, y, 4032}, hi = lo + Vector3{64, 64, 64};
            auto faces = BoxFaces(lo, hi);
            // Two points on the bottom, each 32 from the upright edge where x and y are highest.
            // With x and y both at 4032 they are (4064, 4096, 4032) and (4096, 4064, 4032), and
            // the third point stands 64 above the first.
            const Vector3 a{hi.x - 32, hi.y, lo.z}, b{hi.x, hi.y - 32, lo.z};
            faces.push_back({a, b, a + Vector3{0, 0, 64}});
            const auto polys = Imported(faces);
            // The cut takes only half the width of the two sides it meets, so all six box faces
            // remain and the slanted one makes seven.
            EXPECT_EQ(polys.size(), 7u) << x << " " << y;
            EXPECT_EQ(test::ClosedConvexProblem(polys), "") << x << " " << y;
        }
}

TEST(FaceCutting, PointsFarFromTheCornersStillGiveTheWholeBrush) {
    // A spike 8,192 high on a 64-unit base, its sides given by points within 64 of the base.
    const Vector3 apex{32, 32, 8192};
    // The base corners run counterclockwise seen from above, so neighbouring entries share an
    // edge, and the remainder below leads from the last back to the first.
    const Vector3 base[4] = {{0, 0, 0}, {64, 0, 0}, {64, 64, 0}, {0, 64, 0}};
    std::vector<std::array<Vector3, 3>> faces{{{base[0], base[1], base[3]}}};
    for (int i = 0; i < 4; ++i) {
        const Vector3& a = base[i];
        const Vector3& b = base[(i + 1) % 4];
        // The second point lies 1/128 of the way to the apex: from the corner at the origin that
        // is (0.25, 0.25, 64). The apex itself is not in the text, so the cutting has to find it
        // from planes given by points far below.
        faces.push_back({{a, a + (apex - a) / 128.0, b}}); // points wound as Quake's, normal out
    }
    const auto polys = Imported(faces);
    ASSERT_EQ(polys.size(), 5u);
    EXPECT_EQ(test::ClosedConvexProblem(polys), "");
    double top = -INFINITY; // the editor's y is the file's z
    for (const CKeldoPoly& p : polys)
        for (int i = 0; i < p.vertexCount; ++i)
            top = std::max(top, p.vertices[i].y);
    // Matching the full height shows that the sides meet at the apex and were not cut short on the
    // way up.
    EXPECT_NEAR(top, 8192, 1e-6);
}

// The function works on the text alone and leaves the order of the numbers as it is; no axes are
// swapped here.
TEST(ImportOrigin, RealsAreTruncatedTowardZero) {
    EXPECT_EQ(WholeOriginValue("1114.14 -202.9 -1768"), "1114 -202 -1768");
    EXPECT_EQ(WholeOriginValue("10 -3 5"), "10 -3 5");
    // The result is 0 and not -0, and an exponent is written out as a plain whole number.
    EXPECT_EQ(WholeOriginValue("-0.5 1e2 7"), "0 100 7");
    // With two numbers instead of three, the text comes back unchanged.
    EXPECT_EQ(WholeOriginValue("1 2"), "1 2");
}

} // namespace
} // namespace keldo
