#include "views/EntityModels.h"

#include "document/Document.h"
#include "platform/CFormat.h"
#include "textures/TextureLookup.h"

#include <cstdint>

namespace keldo {

bool IsToolTexture(std::string_view name) {
    for (const char* tool : {"trigger", "clip", "hint", "skip", "hintskip"})
        if (EqualsNoCase(name, tool))
            return true;
    return false;
}

int ModelFaceColour(const CKeldoBrush& brush, int face) {
    // One mixing step of a 32-bit hash; the range is the world polygons' (4..253).
    uint32_t h = static_cast<uint32_t>(brush.id) * 0x9E3779B1u ^ static_cast<uint32_t>(face) * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return static_cast<int>(h % 250u) + 4;
}

namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

// A brush of a trigger entity, or one with any face of a tool texture, is drawn see-through.
bool SeeThrough(const CKeldoBrush& brush, const CEntity& entity) {
    if (StartsWithNoCase(entity.GetClassname(), "trigger_"))
        return true;
    for (int i = 0; i < brush.polyCount && i < static_cast<int>(brush.worldPolys.size()); ++i)
        if (IsToolTexture(brush.worldPolys[static_cast<size_t>(i)].texture.name.str()))
            return true;
    return false;
}

} // namespace

void CollectModelFaces(CKELDODoc& doc, std::vector<ModelFace>& faces) {
    faces.clear();
    if (!doc.showEntityBrushes)
        return;
    TextureLookup lookup(&doc.textures);
    for (CKeldoBrush* b = doc.brushList; b; b = b->next) {
        const int e = doc.EntityOf(*b);
        if (e < 0 || !b->IsVisible() || b->operation != BRUSH_ADD)
            continue;
        b->UpdateWorld();
        const bool seeThrough = SeeThrough(*b, doc.entities[static_cast<size_t>(e)]);
        const Colour tint = doc.EntityColour(e);
        for (int i = 0; i < b->polyCount && i < static_cast<int>(b->worldPolys.size()); ++i) {
            const CKeldoPoly& poly = b->worldPolys[static_cast<size_t>(i)];
            if (poly.vertexCount < 3)
                continue;
            const Plane plane = ComputePlane(poly);
            if (!HasPlane(plane))
                continue;
            ModelFace& face = faces.emplace_back();
            face.poly = poly;
            face.poly.colour = ModelFaceColour(*b, i);
            face.plane = plane;
            face.setup.SetTexture(lookup.Find(poly.texture.name));
            face.setup.SetupMapping(poly.texture, plane);
            face.tint = tint;
            face.seeThrough = seeThrough;
        }
    }
}

} // namespace keldo
