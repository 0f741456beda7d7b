#include "views/EntityModels.h"

#include "document/Document.h"
#include "platform/CFormat.h"
#include "textures/TextureLookup.h"

namespace keldo {

bool IsToolTexture(std::string_view name) {
    for (const char* tool : {"trigger", "clip", "hint", "skip", "hintskip"})
        if (EqualsNoCase(name, tool))
            return true;
    return false;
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
            face.plane = plane;
            face.setup.SetTexture(lookup.Find(poly.texture.name));
            face.setup.SetupMapping(poly.texture, plane);
            face.tint = tint;
            face.seeThrough = seeThrough;
        }
    }
}

} // namespace keldo
