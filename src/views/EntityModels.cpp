// SPDX-License-Identifier: GPL-2.0-or-later
#include "views/EntityModels.h"

#include "document/Document.h"
#include "platform/CFormat.h"
#include "textures/TextureLookup.h"

#include <algorithm>
#include <cstdint>
#include <type_traits>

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

std::vector<ModelFace>& ModelFaces::Gather(CKELDODoc& doc) {
    size_t count = 0, models = 0;
    if (!doc.showEntityBrushes) {
        faces_.clear();
        return faces_;
    }
    static_assert(std::is_nothrow_move_constructible_v<BrushModel>, "faces point into the models' polygons");
    std::vector<ModelFace>& faces = faces_;
    TextureLookup lookup(&doc.textures);
    // Each entity's colour once, for the brushes it has.
    thread_local std::vector<std::pair<bool, Colour>> tints;
    tints.assign(doc.entities.size(), {false, kWhite});
    // The walk waits on each brush in turn, most of them far apart in memory and long out of
    // the cache. The places the last walk read are asked for first, all at once, so the waits
    // overlap; a brush freed since is only an address that is never read.
    for (const uintptr_t address : walked_)
        __builtin_prefetch(reinterpret_cast<const void*>(address));
    walked_.clear();
    for (CKeldoBrush* b = doc.brushList; b; b = b->next) {
        walked_.push_back(reinterpret_cast<uintptr_t>(&b->flags));
        walked_.push_back(reinterpret_cast<uintptr_t>(&b->next));
        if (!b->IsEntityBrush())
            continue;
        const int e = doc.EntityOf(*b);
        if (e < 0 || !b->IsVisible() || b->operation != BRUSH_ADD)
            continue;
        if (models == brushes_.size())
            brushes_.emplace_back();
        BrushModel& model = brushes_[models++];
        if (model.brush != b || !model.inputs.Matches(*b)) {
            b->UpdateWorld();
            model.brush = b;
            model.inputs.Take(*b);
            const size_t polygons = std::min(static_cast<size_t>(std::max(b->polyCount, 0)), b->worldPolys.size());
            model.world.assign(b->worldPolys.begin(), b->worldPolys.begin() + static_cast<std::ptrdiff_t>(polygons));
            model.planes.resize(polygons);
            for (size_t i = 0; i < polygons; ++i)
                model.planes[i] = model.world[i].vertexCount < 3 ? Plane{} : ComputePlane(model.world[i]);
        }
        const size_t brushFaces = count;
        bool seeThrough = StartsWithNoCase(doc.entities[static_cast<size_t>(e)].GetClassname(), "trigger_");
        for (size_t i = 0; i < model.world.size(); ++i) {
            const CKeldoPoly& poly = model.world[i];
            if (poly.vertexCount < 3)
                continue;
            const Plane& plane = model.planes[i];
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
            face.colour = ModelFaceColour(*b, static_cast<int>(i));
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
    brushes_.resize(models);
    faces.resize(count);
    return faces;
}

} // namespace keldo
