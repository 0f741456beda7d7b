// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "brushes/BrushWorldInputs.h"
#include "geometry/Polygon.h"
#include "platform/Colour.h"
#include "textures/TextureSetup.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace keldo {

class CKELDODoc;

// One face of an entity's brush as the perspective views draw it: over the world, hidden by
// the world and by the nearer faces of other models. A see-through face (of a trigger, a clip
// or a hint brush) is drawn as a sparse pattern in its entity's colour, so what lies behind it
// stays visible.
struct ModelFace {
    const CKeldoPoly* poly = nullptr; // the brush's world polygon, valid for the frame
    Plane plane;
    FaceTexture texture; // what setup was made from, so an unchanged face keeps it
    bool toolTexture = false; // texture is one of IsToolTexture's
    TextureSetup setup;
    int colour = 0; // palette index in the solid view
    Colour tint = kWhite;
    bool seeThrough = false;
};

class CKeldoBrush;

// The flat colour of a model face in the solid view: fixed by the brush's id and the face, so
// a model keeps its colours from frame to frame without taking any from the world's sequence.
int ModelFaceColour(const CKeldoBrush& brush, int face);

// Texture names of brushes the game never draws: "trigger", "clip", "hint", "skip", "hintskip".
bool IsToolTexture(std::string_view name);

// The faces of the entity models, kept from frame to frame: a brush's world polygons are made
// again only when what they are made from has changed, and a face keeps its mapping while its
// plane and texture do.
class ModelFaces {
public:
    // The faces of every shown entity brush of the level, additive ones only (a subtractive
    // entity brush carves nothing and is drawn in the plans alone). Nothing while the level
    // hides its entity brushes. Valid until the next call.
    std::vector<ModelFace>& Gather(CKELDODoc& doc);

private:
    struct BrushModel {
        const CKeldoBrush* brush = nullptr;
        BrushWorldInputs inputs;
        std::vector<CKeldoPoly> world; // the brush's world polygons as inputs make them
        std::vector<Plane> planes;     // of each of them
    };
    std::vector<BrushModel> brushes_; // in the order of the level's list
    // Where the last walk of the level's list read each brush: asked for ahead of the next walk.
    std::vector<uintptr_t> walked_;
    std::vector<ModelFace> faces_;
};

} // namespace keldo
