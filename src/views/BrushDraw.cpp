// SPDX-License-Identifier: GPL-2.0-or-later
#include "brushes/Brush.h"
#include "views/DrawColours.h"
#include "views/RenderContext.h"

namespace keldo {

// Outlines a brush's world polygons with the caller's pen, after UpdateWorld and only if the brush
// is visible.
void CKeldoBrush::Draw(CRenderContext& view, Colour penColour, Colour polygonColour, int penWidth, bool dashed) {
    if (!IsVisible())
        return;
    UpdateWorld();
    Pen pen{penColour, penWidth, dashed};
    if (IsSelected()) {
        // Selection overrides the caller's colours and width but keeps the dashes, so a
        // subtractive brush can still be told apart.
        pen = {kSelectedColour, kSelectedPenWidth, dashed};
        polygonColour = kSelectedColour;
    }
    const Pen old = view.dc->SelectPen(pen);
    for (int i = 0; i < polyCount && i < static_cast<int>(worldPolys.size()); ++i)
        view.DrawPolygonOutline(worldPolys[i], polygonColour);
    view.dc->RestorePen(old);
}

} // namespace keldo
