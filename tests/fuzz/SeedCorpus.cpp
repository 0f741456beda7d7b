// SPDX-License-Identifier: GPL-2.0-or-later
#include "fuzz/SeedCorpus.h"

#include "brushes/PrimitiveValues.h"
#include "document/CommandIds.h"
#include "document/Document.h"
#include "exchange/MapFile.h"
#include "platform/Files.h"
#include "support/HostileFiles.h"
#include "textures/SampleData.h"

#include <cctype>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace keldo::fuzz {

namespace {

// Places the shape that a Generate call left in the scratch brush, so that call must come first.
// An operation other than BRUSH_ADD subtracts. Rotation and shear are left as the caller set them.
void Place(CKELDODoc& doc, const Vector3& at, int operation, const char* texture) {
    CKeldoBrush& b = doc.scratchBrush;
    b.name = texture;
    // The scratch brush is used again for each placement, so without the identity this translation
    // would add to the previous brush's.
    b.placement.SetIdentity();
    b.placement.Translate(at.x, at.y, at.z);
    b.position[0] = b.livePosition[0] = at;
    doc.OnCommand(operation == BRUSH_ADD ? cmd::kAddBrush : cmd::kSubtractBrush);
}

// A small level with something of everything: a hollow room with a door, a column, stairs, a
// sphere, water, a turned and sheared block, lights, a player start, a door entity with its
// brush, and two groups.
std::unique_ptr<CKELDODoc> Rooms() {
    auto doc = std::make_unique<CKELDODoc>();
    CBGroup walls;
    walls.gName = "walls";
    walls.gCol = 0x00FF8000;
    doc->AppendGroup(walls);
    // Index 0 is the group just appended. Only the room is placed while it is current; the later
    // brushes are placed with -1, which is no index in the group list.
    doc->currentGroup = 0;
    BoxValues room;
    room.topX = room.bottomX = room.topZ = room.bottomZ = 512;
    room.height = 256;
    room.hollow = true;
    GenerateBox(room, doc->scratchBrush);
    Place(*doc, {0, 0, 0}, BRUSH_ADD, "tech05_1");
    doc->currentGroup = -1;
    BoxValues door;
    door.topX = door.bottomX = 64;
    door.height = 128;
    GenerateBox(door, doc->scratchBrush);
    // 256 is half the room's width of 512. With boxes centred on their position, the 128 high cut
    // runs from y = -128, the floor of the 256 high room, to 0.
    Place(*doc, {256, -64, 0}, BRUSH_SUBTRACT, "tech05_1");
    CylinderValues column;
    column.height = 256;
    GenerateCylinder(column, doc->scratchBrush);
    Place(*doc, {-128, 0, -128}, BRUSH_ADD, "tech05_1");
    StaircaseValues stairs;
    stairs.stairs = 6;
    GenerateStaircase(stairs, doc->scratchBrush);
    Place(*doc, {128, -64, 128}, BRUSH_ADD, "tech05_1");
    SpheroidValues ball;
    ball.xSize = ball.ySize = ball.zSize = 96;
    GenerateSpheroid(ball, doc->scratchBrush);
    Place(*doc, {0, 40, 0}, BRUSH_ADD, "sky4");
    BoxValues pool;
    pool.topX = pool.bottomX = pool.topZ = pool.bottomZ = 128;
    pool.height = 32;
    GenerateBox(pool, doc->scratchBrush);
    Place(*doc, {-100, -100, 100}, BRUSH_ADD, "*water0");
    GenerateBox(BoxValues(), doc->scratchBrush);
    doc->scratchBrush.rotation[0] = doc->scratchBrush.liveRotation[0] = {600, 200, 0};
    doc->scratchBrush.shear[0] = {0.25, 0, 0.1};
    Place(*doc, {100, 60, -150}, BRUSH_ADD, "tech05_1");
    // Place does not reset these, so the turn and shear would carry over to whatever is placed
    // next.
    doc->scratchBrush.rotation[0] = doc->scratchBrush.liveRotation[0] = {};
    doc->scratchBrush.shear[0] = {};

    // These two lights, the player start and the door make four entities, the number in the
    // "EntCount 4" that SeedCorpus looks for. Adding one here means changing that text too.
    for (const char* origin : {"0 0 100", "-180 180 50"}) {
        CEntity light;
        light.AddPair("classname", "light");
        light.AddPair("origin", origin);
        light.AddPair("light", "300");
        doc->AppendEntity(light);
    }
    CEntity start;
    start.AddPair("classname", "info_player_start");
    start.AddPair("origin", "0 -200 -100");
    start.AddPair("angle", "90");
    doc->AppendEntity(start);
    CEntity gate;
    gate.AddPair("classname", "func_door");
    gate.AddPair("targetname", "gate one");
    const int gateIndex = doc->AppendEntity(gate);
    // The brush placed last, the turned block, becomes the door's. It needs both the flag and the
    // entity's index, so the entity is appended first.
    doc->LastBrush()->flags |= BRUSH_ENTITY;
    doc->LastBrush()->entity = gateIndex;
    doc->ReadEntityOrigins();
    CBGroup props;
    props.gName = "props";
    props.gVis = 0;
    // Appended after the last brush was placed, so the level also holds a group without brushes.
    doc->AppendGroup(props);
    doc->RefreshGroupState();
    // The rebuild runs last, when the brushes, the door's flag and the groups are all in place.
    doc->OnCommand(cmd::kQuickBsp);
    return doc;
}

// Hands each line to change together with its newline and joins the results, so an empty result
// removes the whole line. "a\nb" is passed as "a\n" and then "b"; empty text gives empty text.
std::string EachLine(const std::string& text, std::string (*change)(const std::string& line)) {
    std::string out;
    for (size_t begin = 0; begin < text.size();) {
        size_t end = text.find('\n', begin);
        // Going one past the newline keeps it in the line and makes begin advance each time, which
        // is what ends the loop.
        end = end == std::string::npos ? text.size() : end + 1;
        out += change(text.substr(begin, end - begin));
        begin = end;
    }
    return out;
}

// Drops only lines that start with "End " in the first column, space included; indented ones stay.
std::string WithoutEndLines(const std::string& level) {
    return EachLine(level, [](const std::string& line) { return line.starts_with("End ") ? std::string() : line; });
}

// Changes the whole text, so names and values lose their capitals along with the keywords.
std::string LowerCase(std::string text) {
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // a plain char above 127 can have.
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// A .map brush of many faces: the planes touching a sphere, as another editor's fine sphere.
std::string SphereMap(int bands) {
    std::string map = "{\n\"classname\" \"worldspawn\"\n{\n";
    auto face = [&map](const Vector3& n) {
        // Three points in the tangent plane at 256 n, wound so the normal points out.
        const Vector3 p = n * 256.0;
        // A helper axis nearly parallel to n would give a cross product near zero and a division
        // by it. At the poles n.z is 1 or -1, so the x axis is taken there.
        const Vector3 a = std::fabs(n.z) < 0.9 ? Vector3{0, 0, 1} : Vector3{1, 0, 0};
        Vector3 u = Cross(a, n);
        u = u * (1.0 / Length(u));
        const Vector3 v = Cross(n, u);
        // The order p, v, u sets the facing, since the cross product of u and v is n. For n = (0,
        // 0, 1) the points are (0, 0, 256), (64, 0, 256) and (0, -64, 256). Swapping the last two
        // would turn the face inwards.
        for (const Vector3& q : {p, p + v * 64.0, p + u * 64.0})
            map += "( " + std::to_string(q.x) + " " + std::to_string(q.y) + " " + std::to_string(q.z) + " ) ";
        map += "tech05_1 0 0 0 1 1\n";
    };
    // There are bands - 1 rings of 2 * bands faces, and the two poles are added after the loop: 10
    // bands give 9 * 20 + 2 = 182 faces. Starting at 0 would repeat the pole's plane for each j,
    // as sin(theta) is 0 there.
    for (int i = 1; i < bands; ++i) {
        const double theta = std::numbers::pi * i / bands;
        for (int j = 0; j < 2 * bands; ++j) {
            const double phi = std::numbers::pi * j / bands;
            face({std::sin(theta) * std::cos(phi), std::sin(theta) * std::sin(phi), std::cos(theta)});
        }
    }
    face({0, 0, 1});
    face({0, 0, -1});
    return map + "}\n}\n";
}

// Changes the first match only. Text without a match comes back as it was, with no error, so a
// seed damaged this way turns into a plain copy if the saved or exported format changes.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

} // namespace

// Makes all files in memory and writes none. Target and name become the path, so a name may be
// repeated only under another target. Throws if the map export fails or a definition file cannot
// be read.
std::vector<SeedFile> SeedCorpus() {
    std::vector<SeedFile> files;
    auto add = [&files](const char* target, const std::string& name, std::string bytes) {
        files.push_back({target, name, std::move(bytes)});
    };

    // Levels, for the open and for the render.
    const auto rooms = Rooms();
    // Saved before the optimal rebuild, which works on the same document: the other way round,
    // both seeds would hold the optimal tree. The map export further down also uses the rebuilt
    // document.
    const std::string level = rooms->SaveText();
    rooms->world.OptimalRebuild(nullptr, true);
    const std::string optimal = rooms->SaveText();
    const std::string empty = CKELDODoc().SaveText();
    // Small levels make quick runs: one box and a light in a group.
    CKELDODoc small;
    CBGroup group;
    group.gName = "g";
    small.AppendGroup(group);
    small.currentGroup = 0;
    small.OnCommand(cmd::kAddBrush);
    small.OnCommand(cmd::kPlaceLight);
    const std::string oneBox = small.SaveText();
    for (const char* target : {"kld", "render"}) {
        add(target, "new.kld", empty);
        add(target, "one-box.kld", oneBox);
        add(target, "rooms.kld", level);
        add(target, "rooms-optimal.kld", optimal);
        add(target, "rooms-lower-case.kld", LowerCase(level));
        add(target, "rooms-without-end-lines.kld", WithoutEndLines(level));
        // The cut falls at half the bytes, wherever in a line that is.
        add(target, "rooms-cut.kld", level.substr(0, level.size() / 2));
        add(target, "repro-open-heap-700.kld", test::TriangleHeapLevel(700, 19));
        add(target, "repro-closed-heap-150.kld", test::TriangleHeapLevel(150, 19, true));
    }
    // What once took quadratic time or all memory.
    add("kld", "repro-headers-only-64k.kld", test::HeadersOnlyLevel(64 << 10));
    add("kld", "repro-open-heap-880.kld", test::TriangleHeapLevel(880, 23));
    // Both counts claim far more than the text holds. 2000000000 still fits a signed 32-bit int,
    // so it can be read as a valid number and is not stopped as an overflow.
    add("kld", "counts-beyond-the-file.kld",
        Replaced(Replaced(level, "EntCount 4", "EntCount 2000000000"), "CoCount 1", "CoCount 99999999"));

    // Maps, as the export writes them and as hands and other editors break them.
    std::string map, error;
    if (!ExportMapText(*rooms, map, &error))
        throw std::runtime_error(error);
    add("map", "rooms.map", map);
    // A box of side 64 from six planes, with bracketed texture axes, braces and slashes inside a
    // quoted value, and a light at a fractional origin.
    add("map", "valve-and-comments.map",
        "// a comment\n{\n\"classname\" \"worldspawn\"\n\"message\" \"{ braces } and // in quotes\"\n{\n"
        "( 0 0 0 ) ( 0 1 0 ) ( 0 0 1 ) base [ 0 1 0 0 ] [ 0 0 -1 0 ] 0 1 1\n"
        "( 64 0 0 ) ( 64 0 1 ) ( 64 1 0 ) base [ 0 1 0 0 ] [ 0 0 -1 0 ] 0 1 1\n"
        "( 0 0 0 ) ( 0 0 1 ) ( 1 0 0 ) base [ 1 0 0 0 ] [ 0 0 -1 0 ] 0 1 1\n"
        "( 0 64 0 ) ( 1 64 0 ) ( 0 64 1 ) base [ 1 0 0 0 ] [ 0 0 -1 0 ] 0 1 1\n"
        "( 0 0 0 ) ( 1 0 0 ) ( 0 1 0 ) base [ 1 0 0 0 ] [ 0 -1 0 0 ] 0 1 1\n"
        "( 0 0 64 ) ( 0 1 64 ) ( 1 0 64 ) base [ 1 0 0 0 ] [ 0 -1 0 0 ] 0 1 1\n}\n}\n"
        "{\n\"classname\" \"light\"\n\"origin\" \"32.5 -16.25 48\"\n}\n");
    add("map", "sphere-10-bands.map", SphereMap(10));
    // Fine spheres of 422 and 1,626 faces, whose export once took seconds to minutes.
    add("map", "repro-fine-sphere-15-bands.map", SphereMap(15));
    add("map", "repro-fine-sphere-29-bands.map", SphereMap(29));
    add("map", "repro-empty.map", "");
    add("map", "repro-binary.map", [] {
        std::string bytes;
        // As 7 is odd, the low bytes of i * 7 run through all 256 values once in the first 256
        // steps and again in the next, zero bytes included.
        for (int i = 0; i < 512; ++i)
            bytes.push_back(static_cast<char>(i * 7));
        return bytes;
    }());
    add("map", "repro-truncated.map", map.substr(0, map.size() / 2));
    add("map", "repro-not-a-number.map", Replaced(map, "( ", "( abc "));
    add("map", "repro-missing-parenthesis.map", Replaced(map, ") (", " ("));
    add("map", "repro-missing-texture.map", Replaced(map, "tech05_1 ", ""));
    // The pattern is the end of one brush followed directly by the start of the next, so the
    // export must have two brushes in a row for this to change anything.
    add("map", "repro-missing-brace.map", Replaced(map, "}\n{\n(", "{\n("));

    // WAD2 files and palettes.
    const std::string wad = SampleWad();
    add("wad", "sample.wad", wad);
    add("wad", "repro-shared-entries.wad", test::SharedEntriesWad(8192, 512));
    add("wad", "truncated.wad", wad.substr(0, wad.size() / 2));
    // The first 12 bytes are just the WAD2 header: the magic, the entry count and the directory's
    // offset. The directory it points to is gone.
    add("wad", "directory-only.wad", test::SharedEntriesWad(3, 16).substr(0, 12));
    // Entity definitions: the test mod's files, and damaged copies.
    for (const char* name : {"keldo_mod.fgd", "keldo_base.fgd"}) {
        const auto text = ReadWholeFile(std::string(KELDO_FGD_FIXTURES "/") + name, nullptr);
        if (!text)
            throw std::runtime_error(std::string("cannot read ") + name);
        add("fgd", name, *text);
        add("fgd", std::string("cut-") + name, text->substr(0, text->size() / 2));
    }
    // This includes itself only when the input is read under the name fuzz.fgd, not under its name
    // in the corpus.
    add("fgd", "includes-itself.fgd", "@include \"fuzz.fgd\"\n@PointClass = light [ ]\n");
    const std::string palette = SamplePalette();
    add("palette", "sample.lmp", palette);
    // A palette is 256 colours of 3 bytes, 768 in all, so this one lacks its last byte and
    // long.lmp has twice as many.
    add("palette", "short.lmp", palette.substr(0, 767));
    add("palette", "long.lmp", palette + palette);
    return files;
}

} // namespace keldo::fuzz
