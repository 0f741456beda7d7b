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

void CollectModelFaces(CKELDODoc& doc, std::vector<ModelFace>& faces) {
    size_t count = 0;
    if (!doc.showEntityBrushes) {
        faces.clear();
        return;
    }
    TextureLookup lookup(&doc.textures);
    // Each entity's colour once, for the brushes it has.
    thread_local std::vector<std::pair<bool, Colour>> tints;
    tints.assign(doc.entities.size(), {false, kWhite});
    for (CKeldoBrush* b = doc.brushList; b; b = b->next) {
        if (!b->IsEntityBrush())
            continue;
        const int e = doc.EntityOf(*b);
        if (e < 0 || !b->IsVisible() || b->operation != BRUSH_ADD)
            continue;
        b->UpdateWorld();
        const size_t brushFaces = count;
        bool seeThrough = StartsWithNoCase(doc.entities[static_cast<size_t>(e)].GetClassname(), "trigger_");
        for (int i = 0; i < b->polyCount && i < static_cast<int>(b->worldPolys.size()); ++i) {
            const CKeldoPoly& poly = b->worldPolys[static_cast<size_t>(i)];
            if (poly.vertexCount < 3)
                continue;
            const Plane plane = ComputePlane(poly);
            if (!HasPlane(plane))
                continue;
            if (count == faces.size())
                faces.emplace_back();
            ModelFace& face = faces[count++];
            // The texture is looked up every frame: a texture set loaded again frees the old one.
            const CTexture* texture = lookup.Find(poly.texture.name);
            if (!(face.plane.normal == plane.normal) || face.plane.d != plane.d || !(face.texture == poly.texture) ||
                face.setup.texture != texture) {
                face.plane = plane;
                face.texture = poly.texture;
                face.setup = TextureSetup();
                face.setup.SetTexture(texture);
                face.setup.SetupMapping(poly.texture, plane);
                face.toolTexture = IsToolTexture(poly.texture.name.str());
            }
            face.poly = &poly;
            face.colour = ModelFaceColour(*b, i);
            seeThrough = seeThrough || face.toolTexture;
        }
        // A brush of a trigger entity, or one with any face of a tool texture, is drawn
        // see-through, in its entity's colour.
        auto& [known, tint] = tints[static_cast<size_t>(e)];
        if (seeThrough && !known) {
            known = true;
            tint = doc.EntityColour(e);
        }
        for (size_t f = brushFaces; f < count; ++f) {
            faces[f].seeThrough = seeThrough;
            faces[f].tint = tint;
        }
    }
    faces.resize(count);
}

} // namespace keldo
