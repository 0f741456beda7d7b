// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "geometry/Polygon.h"

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace keldo {

class CKELDODoc;
class CKeldoBrush;
class Prompts;

// Writes the visible level as a Quake .map file (carved and concave brushes cut into convex
// pieces, Quake axes), through a temporary file renamed over path when complete.
// Answers false with a message in error when the file cannot be written or the level holds
// text the format cannot carry.
bool ExportMap(CKELDODoc& doc, const std::string& path, std::string* error);
// The text ExportMap writes, appended to out; false with a message in error when the level
// holds text the format cannot carry.
bool ExportMapText(CKELDODoc& doc, std::string& out, std::string* error);

// One thing the import left out of a file it read, with the line it stands on.
struct MapWarning {
    int line = 0;
    std::string text; // "face left out: its three points lie on one line"
};

// "NAME: line N: TEXT", as the import lists a warning.
std::string FormatMapWarning(const std::string& name, const MapWarning& warning);

// Reads a Quake .map file into the open level, all or nothing: its brushes are appended to
// the brush list and its entities to the entity array, or, when the file cannot be read or
// parsed, nothing is and error says why ("NAME: line N: expected X"). What the reader left
// out of a file it parsed (faces without a plane or touching nothing, brushes that enclose
// no solid) is listed in warnings.
bool ImportMap(CKELDODoc& doc, const std::string& path, std::string* error,
               std::vector<MapWarning>* warnings);
// The same, the error or the warnings (their count, and the list as details) shown through
// prompts. A missing file shows nothing.
bool ImportMap(CKELDODoc& doc, const std::string& path, Prompts& prompts);

// ---------------------------------------------------------------------------------------------
// The parsed form of a .map file, in the editor's axes (Y up).

// One face as read: three points, a texture name and its alignment in the form the line uses
// (a Valve 220 face's axes in the editor's axes; its name is set when the face is cut).
struct MapFace {
    int line = 0; // where it stands in the file
    Vector3 points[3];
    std::string texture;
    FaceTexture alignment;
};

struct MapBrush {
    int line = 0; // of its opening brace
    std::vector<MapFace> faces;
};

struct MapEntity {
    int line = 0; // of its opening brace
    std::vector<std::pair<std::string, std::string>> pairs;
    std::vector<MapBrush> brushes;
};

struct ParsedMap {
    MapEntity world;
    std::vector<MapEntity> entities;
};

// What the reader makes of a text: the parsed level, or the message to show.
struct MapParseResult {
    ParsedMap map;
    bool ok = true;
    int line = 0;        // where the reading stopped, when it did
    std::string message; // "NAME: line N: expected X, found Y"
};

// Reads the whole text or nothing: unbalanced braces, a face without its three points, its
// texture name or the numbers of its alignment, a word where a number belongs, an empty or
// binary text all stop it with the line and what was expected there. Numbers after a face's
// alignment on its own line (other games' surface flags) are read past.
MapParseResult ParseMapText(std::string_view text, std::string_view name = {});

// What cutting the faces of one brush into polygons left out.
struct FaceCutReport {
    int collinear = 0; // faces whose three points give no plane
    int redundant = 0; // faces whose plane does not touch the brush, or repeat an earlier plane
    enum class Why { Collinear, Repeated, Outside };
    std::vector<std::pair<size_t, Why>> dropped; // the faces left out, by index, in order
    bool closed = false;                         // the faces kept enclose the brush's corners
};

// Whether a brush built from a .map brush is a closed convex solid; when not, says why
// ("fewer than 4 faces are left", "its faces do not enclose a solid", "it has no volume").
std::string UnusableBrushReason(const CKeldoBrush& brush, const FaceCutReport& report);

// Turns the faces of a .map brush into an additive brush: each face is a large square in its
// plane cut down by the other planes, with its own texture, alignment and the points read.
// The brush's name (the texture of faces made later) is the texture of the last face read.
void BuildBrushFromFaces(const MapBrush& faces, CKeldoBrush& brush, FaceCutReport* report = nullptr);

// Appends the brushes and entities of a parsed map to the level, brushes of an entity
// associated with it, and the world entity's keys the level does not have yet (in the file's
// order), and marks the level modified; answers whether anything was added. A brush that
// is no closed convex solid is left out; it and the faces left out are listed in warnings.
bool AppendParsedMap(CKELDODoc& doc, const ParsedMap& map, std::vector<MapWarning>* warnings = nullptr);

// A Quake "origin" value with its three reals truncated toward zero ("1114.14 -202.9 -1768"
// gives "1114 -202 -1768"), still in Quake's axes; a value without three numbers stays as it is.
std::string WholeOriginValue(const std::string& value);

// ---------------------------------------------------------------------------------------------
// Writing.

// The part of an entity the export needs.
struct MapEntityRecord {
    std::vector<std::pair<std::string, std::string>> pairs;
    Vector3 origin; // eOrigin, editor axes
    bool visible = true;
    // Writes "{" and the pair lines when the entity writes them itself; otherwise the pairs are
    // written from pairs and origin the same way.
    std::function<void(std::string&)> writePairs;
};

// The part of a level the export writes.
struct MapLevel {
    CKeldoBrush* brushList = nullptr; // head of the brush list
    std::vector<MapEntityRecord> entities;
    // The level's world keys in their order; a level without any writes the defaults.
    std::vector<std::pair<std::string, std::string>> worldPairs;
    std::string wadPath; // the "wad" of a level without one of its own
};

// The .map text of a level: the world entity (its keys, or the defaults) with the blocks of the
// visible additive world brushes, then every visible entity with its additive brushes. A level
// holding a face in the Valve 220 form, or whose world says "mapversion" "220", is written in
// that form throughout. Answers false with a message when the level holds text the format
// cannot carry.
bool WriteMapText(const MapLevel& level, std::string& out, std::string* error);
bool WriteMapFile(const MapLevel& level, const std::string& path, std::string* error);
// The same for a level without world keys of its own.
bool WriteMapText(CKeldoBrush* brushList, const std::vector<MapEntityRecord>& entities,
                  const std::string& wadPath, std::string& out, std::string* error);
bool WriteMapFile(CKeldoBrush* brushList, const std::vector<MapEntityRecord>& entities,
                  const std::string& wadPath, const std::string& path, std::string* error);

// The blocks of a .map text as the export writes it, the world entity counted among the entities.
struct MapBlockCounts {
    int entities = 0;
    int brushes = 0;
};
MapBlockCounts CountMapBlocks(std::string_view text);

// Writes the convex pieces of one additive brush, carved by the visible subtractive brushes
// after it, as brush blocks with their faces' own textures.
void WriteBrush(CKeldoBrush& brush, std::string& out, bool valve220 = false);

} // namespace keldo
