// SPDX-License-Identifier: GPL-2.0-or-later
#include "brushes/Brush.h"
#include "csg/BspTree.h"
#include "csg/RebuildLimits.h"
#include "exchange/ConvexDecomposition.h"
#include "exchange/MapFile.h"
#include "exchange/MapNumbers.h"
#include "platform/CFormat.h"
#include "platform/Files.h"

#include <vector>

namespace keldo {

namespace {

// Boxes overlap on an axis when they share at least a point of it: touching counts.
bool BoundsOverlap(const CKeldoBrush& a, const CKeldoBrush& b) {
    return a.boundsMax.x >= b.boundsMin.x && a.boundsMin.x <= b.boundsMax.x &&
           a.boundsMax.y >= b.boundsMin.y && a.boundsMin.y <= b.boundsMax.y &&
           a.boundsMax.z >= b.boundsMin.z && a.boundsMin.z <= b.boundsMax.z;
}

// Quoted text ends at a double quote and a line ends at a line break: text holding either
// would be read back as something else.
bool QuotedTextCarries(const std::string& text) {
    return text.find_first_of("\"\r\n") == std::string::npos;
}

// A texture name is one word.
bool TextureNameCarries(const std::string& name) {
    return !name.empty() && name.find_first_of("\" \t\r\n\v\f") == std::string::npos &&
           name.find("//") == std::string::npos;
}

std::string Shown(const std::string& text) {
    std::string s;
    for (char c : text)
        s += c == '\n' ? std::string("\\n") : c == '\r' ? std::string("\\r") : std::string(1, c);
    return "\"" + s + "\"";
}

std::string EntityLabel(const MapEntityRecord& e, size_t index) {
    std::string label = "entity " + FormatInt(static_cast<long long>(index));
    for (const auto& [key, value] : e.pairs)
        if (EqualsNoCase(key, "classname"))
            return label + " (" + value + ")";
    return label;
}

std::string BrushLabel(const CKeldoBrush& b, int position) {
    return "brush " + FormatInt(position) + " (id " + FormatInt(b.id) + ")";
}

bool Written(const CKeldoBrush& b) {
    return b.operation == BRUSH_ADD;
}

// The first texture of the brush's faces (or, for cutting and closing faces, of the brush's
// name) that the file could not carry; none when all carry.
const std::string* UncarriedTexture(const CKeldoBrush& b) {
    if (!TextureNameCarries(b.name))
        return &b.name;
    for (int i = 0; i < b.polyCount; ++i)
        if (!b.polys[i].texture.name.empty() && !TextureNameCarries(b.polys[i].texture.name.str()))
            return &b.polys[i].texture.name.str();
    return nullptr;
}

const std::string* FindValue(const std::vector<std::pair<std::string, std::string>>& pairs, const char* key) {
    for (const auto& [k, v] : pairs)
        if (EqualsNoCase(k, key))
            return &v;
    return nullptr;
}

// Whether the file is written in the Valve 220 form: a face of the level uses it, or the
// level's world says so.
bool WritesValve220(const MapLevel& level) {
    const std::string* version = FindValue(level.worldPairs, "mapversion");
    if (version && *version == "220")
        return true;
    for (const CKeldoBrush* b = level.brushList; b; b = b->next)
        for (int i = 0; i < b->polyCount; ++i)
            if (b->polys[i].texture.IsValve())
                return true;
    return false;
}

void AppendPair(std::string& out, const std::string& key, const std::string& value) {
    out += '"';
    out += key;
    out += "\" \"";
    out += value;
    out += "\"\n";
}

// The world entity's opening and keys: the level's own in their order, completed by what
// the game needs (the WAD list, the class name and the format's version); a level without
// keys gets the editor's defaults.
void WriteWorldPairs(const MapLevel& level, bool valve220, std::string& out) {
    out += "{\n";
    if (level.worldPairs.empty()) {
        out += "\"message\"  \"Entering KELDOLEVEL\"\n\"wad\" \"";
        out += level.wadPath;
        out += "\"\n\"classname\" \"worldspawn\"\n";
        if (valve220)
            out += "\"mapversion\" \"220\"\n";
        return;
    }
    for (const auto& [key, value] : level.worldPairs)
        AppendPair(out, key, valve220 && EqualsNoCase(key, "mapversion") ? std::string("220") : value);
    if (!FindValue(level.worldPairs, "wad"))
        AppendPair(out, "wad", level.wadPath);
    if (!FindValue(level.worldPairs, "classname"))
        AppendPair(out, "classname", "worldspawn");
    if (valve220 && !FindValue(level.worldPairs, "mapversion"))
        AppendPair(out, "mapversion", "220");
}

// Finds the first text the file could not carry among everything the export would write.
bool CheckText(const MapLevel& level, std::string* error) {
    CKeldoBrush* list = level.brushList;
    const std::vector<MapEntityRecord>& entities = level.entities;
    auto fail = [&](const std::string& what) {
        if (error)
            *error = "Cannot export to Quake: " + what + " cannot be written in a .map file";
        return false;
    };
    if (!FindValue(level.worldPairs, "wad") && !QuotedTextCarries(level.wadPath))
        return fail("the WAD path " + Shown(level.wadPath));
    for (const auto& [key, value] : level.worldPairs) {
        if (!QuotedTextCarries(key))
            return fail("the key " + Shown(key) + " of the world entity");
        if (!QuotedTextCarries(value))
            return fail("the value " + Shown(value) + " of the world entity");
    }
    int position = 0;
    for (CKeldoBrush* b = list; b; b = b->next, ++position) {
        // Written brushes, and the visible subtractive ones whose faces carve them.
        const bool world = b->IsVisible() && !b->IsEntityBrush();
        const bool ofEntity = b->IsEntityBrush() && b->entity >= 0 &&
                              static_cast<size_t>(b->entity) < entities.size() && entities[b->entity].visible;
        const bool carving = b->IsVisible() && b->operation == BRUSH_SUBTRACT;
        if (!((Written(*b) && (world || ofEntity)) || carving))
            continue;
        if (const std::string* name = UncarriedTexture(*b))
            return fail("the texture name " + Shown(*name) + " of " + BrushLabel(*b, position));
    }
    for (size_t i = 0; i < entities.size(); ++i) {
        if (!entities[i].visible)
            continue;
        for (const auto& [key, value] : entities[i].pairs) {
            if (!QuotedTextCarries(key))
                return fail("the key " + Shown(key) + " of " + EntityLabel(entities[i], i));
            if (!QuotedTextCarries(value))
                return fail("the value " + Shown(value) + " of " + EntityLabel(entities[i], i));
        }
    }
    return true;
}

void WriteMapPairs(const MapEntityRecord& e, std::string& out) {
    out += "{\n";
    for (const auto& [key, value] : e.pairs) {
        out += '"';
        out += key;
        out += "\"\t\"";
        if (EqualsNoCase(key, "origin")) {
            // Quake's z is the editor's y.
            out += FormatInt(SaturateInt(e.origin.x));
            out += ' ';
            out += FormatInt(SaturateInt(e.origin.z));
            out += ' ';
            out += FormatInt(SaturateInt(e.origin.y));
        } else {
            out += value;
        }
        out += "\"\n";
    }
}

} // namespace

namespace {

bool SameModel(const CKeldoBrush& a, const CKeldoBrush& b) {
    if (a.IsEntityBrush() != b.IsEntityBrush())
        return false;
    return !a.IsEntityBrush() || a.entity == b.entity;
}

// WriteBrush with the bounds of the brushes after this one already current.
void WriteCarvedBrush(CKeldoBrush& brush, bool valve220, std::string& out) {
    brush.UpdateWorld();
    // Only the subtractive brushes after this one of the same model carve it: a world brush
    // by the world's, an entity's brush by that entity's.
    std::vector<CKeldoBrush*> carving;
    for (CKeldoBrush* s = brush.NextVisible(); s; s = s->NextVisible())
        if (s->operation == BRUSH_SUBTRACT && SameModel(brush, *s) && BoundsOverlap(brush, *s))
            carving.push_back(s);
    if (carving.empty() && WriteConvexBrush(brush, valve220, out))
        return;
    CConstructiveBsp world;
    world.Clear();
    world.ApplyBrush(brush, 0);
    for (CKeldoBrush* s : carving)
        world.ApplyBrush(*s, 0);
    WriteConvexPieces(world, brush, valve220, out);
}

} // namespace

void WriteBrush(CKeldoBrush& brush, std::string& out, bool valve220) {
    for (CKeldoBrush* s = brush.NextVisible(); s; s = s->NextVisible())
        if (s->operation == BRUSH_SUBTRACT)
            s->UpdateWorld();
    WriteCarvedBrush(brush, valve220, out);
}

namespace {

void WriteLevel(const MapLevel& level, bool valve220, std::string& out);

} // namespace

bool WriteMapText(const MapLevel& level, std::string& out, std::string* error) {
    if (!CheckText(level, error))
        return false;
    // A brush the CSG cannot take stops the export, and nothing of it is kept.
    const size_t start = out.size();
    try {
        WriteLevel(level, WritesValve220(level), out);
    } catch (const BrushError& e) {
        out.resize(start);
        if (error)
            *error = std::string("Cannot export to Quake: ") + e.what();
        return false;
    }
    return true;
}

namespace {

void WriteLevel(const MapLevel& level, bool valve220, std::string& out) {
    CKeldoBrush* brushList = level.brushList;
    const std::vector<MapEntityRecord>& entities = level.entities;
    // Every brush's world geometry once: each brush written tests the bounds of all the
    // subtractive brushes after it, which do not change while the file is written.
    for (CKeldoBrush* b = brushList; b; b = b->next)
        b->UpdateWorld();
    WriteWorldPairs(level, valve220, out);
    for (CKeldoBrush* b = brushList; b; b = b->next)
        if (b->IsVisible() && !b->IsEntityBrush() && Written(*b))
            WriteCarvedBrush(*b, valve220, out);
    out += "}\n";
    for (size_t i = 0; i < entities.size(); ++i) {
        if (!entities[i].visible)
            continue;
        if (entities[i].writePairs)
            entities[i].writePairs(out);
        else
            WriteMapPairs(entities[i], out);
        // An entity's brushes go with it whether they are shown or not.
        for (CKeldoBrush* b = brushList; b; b = b->next)
            if (b->IsEntityBrush() && b->entity == static_cast<int>(i) && Written(*b))
                WriteCarvedBrush(*b, valve220, out);
        out += "}\n";
    }
}

} // namespace

MapBlockCounts CountMapBlocks(std::string_view text) {
    // Every block opens with a line of its own holding "{" and closes with one holding "}";
    // no key or value the export writes can hold a line break.
    MapBlockCounts counts;
    int depth = 0;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line == "{") {
            ++(depth == 0 ? counts.entities : counts.brushes);
            ++depth;
        } else if (line == "}" && depth > 0) {
            --depth;
        }
    }
    return counts;
}

bool WriteMapFile(const MapLevel& level, const std::string& path, std::string* error) {
    std::string text;
    if (!WriteMapText(level, text, error))
        return false;
    return WriteFileAtomically(path, text, error);
}

bool WriteMapText(CKeldoBrush* brushList, const std::vector<MapEntityRecord>& entities,
                  const std::string& wadPath, std::string& out, std::string* error) {
    return WriteMapText(MapLevel{brushList, entities, {}, wadPath}, out, error);
}

bool WriteMapFile(CKeldoBrush* brushList, const std::vector<MapEntityRecord>& entities,
                  const std::string& wadPath, const std::string& path, std::string* error) {
    return WriteMapFile(MapLevel{brushList, entities, {}, wadPath}, path, error);
}

} // namespace keldo
