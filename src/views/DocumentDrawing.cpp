// SPDX-License-Identifier: GPL-2.0-or-later
#include "document/Document.h"
#include "views/DrawColours.h"
#include "views/EntityDraw.h"
#include "views/EntityModels.h"
#include "views/RenderContext.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace keldo {

// The document's drawing entry points; the view calls them in the order of DrawView.

void CKELDODoc::DrawWireframe(CRenderContext& view) {
    view.DrawGrid(showFineGrid != 0, showCoarseGrid != 0);
    // Subtractive brushes are dashed, so what carves is told from what builds; an entity's
    // brushes are outlined in its colour.
    for (CKeldoBrush* b = brushList; b; b = b->next) {
        if (b == currentBrush)
            continue;
        const int e = EntityOf(*b);
        if (e >= 0 && !showEntityBrushes)
            continue;
        const Colour colour = e >= 0 ? EntityColour(e) : b->colour;
        b->Draw(view, colour, colour, 1, b->operation == BRUSH_SUBTRACT);
    }
}

namespace {

// The faces of the entity models, kept between frames for the few levels drawn last: levels
// drawn in turn keep their own. A level closed and another opened where it lay is told apart
// by its brushes, which the gathering compares anyway.
std::vector<ModelFace>& FrameModels(CKELDODoc& doc) {
    constexpr size_t kLevelsKept = 4;
    thread_local std::vector<std::pair<const CKELDODoc*, std::unique_ptr<ModelFaces>>> kept;
    auto at = std::find_if(kept.begin(), kept.end(), [&](const auto& entry) { return entry.first == &doc; });
    if (at == kept.end()) {
        if (kept.size() == kLevelsKept)
            kept.pop_back();
        kept.emplace(kept.begin(), &doc, std::make_unique<ModelFaces>());
        at = kept.begin();
    } else if (at != kept.begin()) {
        std::rotate(kept.begin(), at, at + 1);
        at = kept.begin();
    }
    return at->second->Gather(doc);
}

} // namespace

// A view that has no frame image yet shows only its black background.
void CKELDODoc::DrawSolid(CRenderContext& view) {
    view.RenderWorld(world, false, &FrameModels(*this));
}

void CKELDODoc::DrawTextured(CRenderContext& view) {
    view.RenderWorld(world, true, &FrameModels(*this));
}

void CKELDODoc::DrawEntities(CRenderContext& view) {
    // The filled views show the world as solid, and it hides the entities behind it.
    const bool filled = view.drawType == cmd::kViewSolid || view.drawType == cmd::kViewTexture;
    for (size_t i = 0; i < entities.size(); ++i) {
        const int index = static_cast<int>(i);
        EntityStyle style;
        style.look = EntityLook(index);
        style.penWidth = index == currentEntity || entities[i].IsSelected() ? 2 : 1;
        style.occluder = filled ? &WorldSolid() : nullptr;
        DrawEntity(view, entities[i], style);
    }
}

void CKELDODoc::DrawCurrentBrush(CRenderContext& view) {
    if (!currentBrush)
        return;
    if (currentBrush != &scratchBrush) {
        const bool dashed = currentBrush->operation == BRUSH_SUBTRACT;
        currentBrush->Draw(view, kEditedBrushColour, kEditedBrushColour, kEditedBrushPenWidth, dashed);
        currentBrush->Draw(view, kEditedBrushCore, kEditedBrushColour, 1, dashed);
    } else {
        currentBrush->Draw(view, kCurrentBrushPen, kCurrentBrushMarker);
    }
    view.DrawMarker(view.ProjectPoint(currentBrush->WorldOrigin()), kCurrentBrushMarker);
}

void CKELDODoc::DrawPickedFaces(CRenderContext& view) {
    if (pickedFaces.empty())
        return;
    // Wide yellow under a thin dark core: seen on any texture.
    for (const auto& [colour, width] : {std::pair{kPickedFaceColour, 4}, std::pair{kPickedFaceCore, 1}}) {
        const Pen old = view.dc->SelectPen({colour, width, false});
        for (const FacePick& pick : pickedFaces)
            if (CKeldoBrush* b = PickedBrush(pick); b && b->IsVisible()) {
                b->UpdateWorld();
                view.DrawPolygonOutline(b->worldPolys[static_cast<size_t>(pick.face)], colour);
            }
        view.dc->RestorePen(old);
    }
}

} // namespace keldo
