// SPDX-License-Identifier: GPL-2.0-or-later
// The alignment edits of picked faces: fit, align, reset, nudge, and copy and paste.

#include "document/ChangeRecorder.h"
#include "document/Document.h"
#include "textures/FaceAlignment.h"

namespace keldo {

namespace {

// Changes how textures lie on the picked faces. Each command hands EditPickedFaces a step name and
// a function that alters one FaceTexture; that method runs it on every pick that still exists,
// then records, retextures and redraws only if some face came out different. Copying stores the
// first picked texture in copiedFace, which pasting needs. This size stands in for width and
// height when a texture is not found.
constexpr int kUnknownTextureSide = 64; // as the exports map a texture no WAD holds

} // namespace

bool CKELDODoc::EditPickedFaces(const std::string& stepName, const FaceEdit& edit) {
    // Made before the first face is touched, and discarded below if no edit had an effect.
    ChangeRecorder change(*this, stepName, ChangeRecorder::kAllBrushes);
    bool changed = false;
    for (const FacePick& pick : pickedFaces) {
        CKeldoBrush* b = PickedBrush(pick);
        if (!b)
            continue;
        // The edit measures against worldPolys, which must be current first.
        b->UpdateWorld();
        const size_t i = static_cast<size_t>(pick.face);
        // Edited as a copy, so the result can be compared with the original and an edit without
        // effect leaves the brush alone.
        FaceTexture texture = b->polys[i].texture;
        if (texture.name.empty())
            texture.name = b->NameHandle(); // the face takes its brush's name as its own
        const CTexture* t = FindTexture(texture.name.str());
        edit(texture, b->worldPolys[i], t ? t->width : kUnknownTextureSide, t ? t->height : kUnknownTextureSide);
        if (texture == b->polys[i].texture)
            continue;
        b->polys[i].texture = texture;
        b->UpdateWorld();
        changed = true;
    }
    if (!changed) {
        change.Discard();
        return false;
    }
    RetextureWorld(&FacesPicked());
    change.RetexturedFaces(FacesPicked());
    SetModifiedFlag();
    Redraw();
    return true;
}

bool CKELDODoc::FitPickedFaces(double timesS, double timesT) {
    return EditPickedFaces("Fit Texture", [&](FaceTexture& f, const CKeldoPoly& w, int width, int height) {
        FitTexture(f, w, width, height, timesS, timesT);
    });
}

bool CKELDODoc::AlignPickedFaces(int edge) {
    return EditPickedFaces("Align Texture", [&](FaceTexture& f, const CKeldoPoly& w, int width, int height) {
        AlignTexture(f, w, width, height, static_cast<AlignEdge>(edge));
    });
}

bool CKELDODoc::ResetPickedFaces() {
    return EditPickedFaces("Reset Alignment",
                           [](FaceTexture& f, const CKeldoPoly& w, int, int) { ResetAlignment(f, w); });
}

bool CKELDODoc::NudgePickedFaces(double ds, double dt) {
    return EditPickedFaces("Nudge Texture", [&](FaceTexture& f, const CKeldoPoly&, int, int) {
        f.xOffset += ds;
        f.yOffset += dt;
    });
}

bool CKELDODoc::CopyFaceAlignment() {
    // With no usable pick this empties the earlier copy, so a later paste does nothing.
    copiedFace = FirstPickedTexture();
    return copiedFace.has_value();
}

bool CKELDODoc::PasteFaceAlignment() {
    if (!copiedFace)
        return false;
    const FaceTexture copied = *copiedFace;
    // Replaces the whole FaceTexture, so the texture's name is pasted along with its alignment.
    return EditPickedFaces("Paste Alignment", [&](FaceTexture& f, const CKeldoPoly&, int, int) { f = copied; });
}

bool CKELDODoc::UsesValveForm() const {
    for (const CKeldoBrush* b = brushList; b; b = b->next)
        for (int i = 0; i < b->polyCount; ++i)
            if (b->polys[static_cast<size_t>(i)].texture.IsValve())
                return true;
    return false;
}

} // namespace keldo
