// SPDX-License-Identifier: GPL-2.0-or-later
// The document's side of the .map exchange: what the Export and Import commands call.

#include "brushes/Brush.h"
#include "document/Document.h"
#include "entities/Entity.h"
#include "exchange/MapFile.h"
#include "platform/CFormat.h"
#include "platform/Files.h"
#include "platform/Prompts.h"
#include "settings/GlobalSettings.h"

#include <filesystem>

namespace keldo {

namespace {

// Real maps write origins with fractions; the entity reads whole numbers and keeps the text
// for the export.
void TruncateOrigin(CEntity& e) {
    for (size_t i = 0; i < e.keys.size(); ++i)
        if (EqualsNoCase(e.keys[i], "origin")) {
            // The text is saved before the next line overwrites it; in the other order the
            // fractions would be lost.
            e.mapOrigin = e.values[i];
            e.values[i] = WholeOriginValue(e.values[i]);
            return; // the first "origin" is the one read
        }
}

// The world keys of an imported map that the level does not have yet join its own, in order.
bool MergeWorldKeys(CEntity& level, const MapEntity& read) {
    // Keys are compared without regard to case, and only with the pairs the level had before the
    // loop. If the level has "wad" and the file gives "WAD" once and "message" twice, "WAD" is
    // skipped and both "message" pairs are added.
    bool added = false;
    const size_t own = level.keys.size(); // a key the file repeats is kept as often as written
    for (const auto& [key, value] : read.pairs) {
        bool known = false;
        for (size_t i = 0; i < own; ++i)
            known = known || EqualsNoCase(level.keys[i], key);
        if (!known) {
            level.AddPair(key, value);
            added = true;
        }
    }
    return added;
}

} // namespace

bool ExportMapText(CKELDODoc& doc, std::string& out, std::string* error) {
    MapLevel level;
    // The list is shared with the document, not copied, so writing the text also refreshes the
    // world geometry of the document's own brushes.
    level.brushList = doc.brushList;
    level.wadPath = Globals().wadPath;
    for (int i = 0; i < doc.worldspawn.PairCount(); ++i)
        level.worldPairs.emplace_back(doc.worldspawn.keys[static_cast<size_t>(i)],
                                      doc.worldspawn.values[static_cast<size_t>(i)]);
    std::vector<MapEntityRecord>& records = level.entities;
    records.reserve(doc.entities.size());
    // Hidden entities get a record too: the writer matches a brush's entity number to the record's
    // position, so skipping one would hand later brushes to the wrong entity.
    for (const CEntity& e : doc.entities) {
        MapEntityRecord& r = records.emplace_back();
        for (size_t i = 0; i < e.keys.size() && i < e.values.size(); ++i)
            r.pairs.emplace_back(e.keys[i], e.values[i]);
        r.origin = e.eOrigin;
        r.visible = e.IsVisible();
        // With this set, the writer calls it instead of writing r.pairs itself; the pairs still
        // serve the check for text that cannot be quoted. It holds a reference into doc.entities,
        // which must not change until WriteMapText returns.
        r.writePairs = [&e](std::string& out) { e.WriteMapPairs(out); };
    }
    return WriteMapText(level, out, error);
}

bool ExportMap(CKELDODoc& doc, const std::string& path, std::string* error) {
    std::string text;
    // The file is touched only once the whole text exists, so a level that cannot be exported
    // leaves an earlier file as it was.
    return ExportMapText(doc, text, error) && WriteFileAtomically(path, text, error);
}

namespace {

std::string FaceDropText(FaceCutReport::Why why) {
    switch (why) {
    case FaceCutReport::Why::Collinear:
        return "face left out: its three points lie on one line";
    case FaceCutReport::Why::Repeated:
        return "face left out: its plane is an earlier face's";
    case FaceCutReport::Why::Outside:
        return "face left out: its plane does not touch the brush";
    }
    return {};
}

// The brush of the file's faces, or false when it is no closed convex solid; what was left
// out goes to warnings.
bool BuildImportedBrush(const MapBrush& faces, CKeldoBrush& brush, std::vector<MapWarning>* warnings) {
    // Filled even when no warnings are wanted, because the test for a usable brush reads whether
    // the faces closed.
    FaceCutReport report;
    BuildBrushFromFaces(faces, brush, &report);
    const std::string unusable = UnusableBrushReason(brush, report);
    if (warnings) {
        // Dropped faces alone do not reject a brush: a cube with a seventh face repeating a plane
        // gives one warning and is still imported. The index counts the faces of the file's brush,
        // which leads back to the line.
        for (const auto& [index, why] : report.dropped)
            warnings->push_back({faces.faces[index].line, FaceDropText(why)});
        if (!unusable.empty())
            warnings->push_back({faces.line, "brush left out: " + unusable});
    }
    return unusable.empty();
}

} // namespace

std::string FormatMapWarning(const std::string& name, const MapWarning& warning) {
    return (name.empty() ? std::string() : name + ": ") + "line " + FormatInt(warning.line) +
           ": warning: " + warning.text;
}

bool AppendParsedMap(CKELDODoc& doc, const ParsedMap& map, std::vector<MapWarning>* warnings) {
    bool added = MergeWorldKeys(doc.worldspawn, map.world);
    for (const MapBrush& faces : map.world.brushes) {
        CKeldoBrush b;
        if (!BuildImportedBrush(faces, b, warnings))
            continue;
        doc.AppendBrush(b);
        added = true;
    }
    for (const MapEntity& read : map.entities) {
        // The position the entity will take when it is appended after its brushes: with 3 entities
        // in the document, the first one read gets 3.
        const int index = static_cast<int>(doc.entities.size());
        for (const MapBrush& faces : read.brushes) {
            CKeldoBrush b;
            if (!BuildImportedBrush(faces, b, warnings))
                continue;
            b.flags |= BRUSH_ENTITY;
            b.entity = index;
            doc.AppendBrush(b);
        }
        // The entity is added even when all of its brushes were left out.
        CEntity e;
        for (const auto& [key, value] : read.pairs)
            e.AddPair(key, value);
        // Needs the pairs in place, and comes before ImportOrigin so that it works on whole
        // numbers.
        TruncateOrigin(e);
        e.ImportOrigin();
        doc.AppendEntity(e);
        doc.currentEntity = index;
        added = true;
    }
    if (added)
        doc.SetModifiedFlag();
    return added;
}

bool ImportMap(CKELDODoc& doc, const std::string& path, std::string* error,
               std::vector<MapWarning>* warnings) {
    // Reading and parsing both finish before the document is touched, so a failure in either
    // leaves it unchanged.
    const auto text = ReadWholeFile(path, error);
    if (!text)
        return false;
    const MapParseResult r = ParseMapText(*text, path);
    if (!r.ok) {
        if (error)
            *error = r.message;
        return false;
    }
    // The result is not passed on: a map that parses but adds nothing still counts as imported.
    AppendParsedMap(doc, r.map, warnings);
    return true;
}

bool ImportMap(CKELDODoc& doc, const std::string& path, Prompts& prompts) {
    // With an error code, a path that cannot be examined gives false instead of throwing.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return false; // nothing to open: no message
    std::string error;
    std::vector<MapWarning> warnings;
    if (!ImportMap(doc, path, &error, &warnings)) {
        prompts.MessageBox(error);
        return false;
    }
    // By now the import has already taken effect; the message only reports what was left out.
    if (!warnings.empty()) {
        std::string details;
        for (const MapWarning& w : warnings)
            details += FormatMapWarning(path, w) + "\n";
        prompts.MessageWithDetails(
            "Imported " + path + " with " + FormatInt(static_cast<long long>(warnings.size())) +
                (warnings.size() == 1 ? " warning" : " warnings") +
                ": faces and brushes that enclose no solid were left out (see the details).",
            details);
    }
    return true;
}

} // namespace keldo
