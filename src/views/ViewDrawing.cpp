// SPDX-License-Identifier: GPL-2.0-or-later
#include "views/ViewDrawing.h"

#include "document/Document.h"
#include "views/LeakPathView.h"
#include "views/DrawColours.h"
#include "views/CameraMarkers.h"
#include "views/ViewState.h"

#include <algorithm>

namespace keldo {

namespace {

void DrawInsideSolid(CRenderContext& rc) {
    const Size client = rc.dc->ClientSize();
    rc.dc->FillRect({0, 0, client.width, client.height}, kInsideSolidBackground);
    // A third of the way down, clear of the current brush at the centre, on a panel of its own.
    const char* lines[] = {"camera inside solid", "fly out with the camera tool, or drag the camera in a plan view"};
    const Size first = rc.dc->LabelSize(lines[0]), second = rc.dc->LabelSize(lines[1]);
    const int width = std::max(first.width, second.width), height = first.height + second.height + 4;
    const int x = (client.width - width) / 2, y = client.height / 3 - height / 2;
    rc.dc->FillRect({x - 8, y - 6, x + width + 8, y + height + 6}, kInsideSolidPanel);
    rc.dc->DrawLabel((client.width - first.width) / 2, y, lines[0], kInsideSolidText);
    rc.dc->DrawLabel((client.width - second.width) / 2, y + first.height + 4, lines[1], kInsideSolidText);
}

} // namespace

void DrawView(ViewState& view, CKELDODoc& doc, DeviceContext& dc, const std::vector<CameraMarker>& cameras) {
    CRenderContext& rc = view.renderer;
    rc.ComputeViewMatrix();
    rc.dc = &dc;
    rc.drawType = view.viewType;
    rc.drawZoom = view.zoom;
    rc.drawGrid = doc.gridSize;
    const bool filled = view.viewType == cmd::kViewSolid || view.viewType == cmd::kViewTexture;
    if (filled && doc.WorldSolid().PointInSolid(rc.eye)) {
        // From inside solid the world shows nothing; the view says where the camera is instead.
        DrawInsideSolid(rc);
    } else if (view.viewType == cmd::kViewSolid) {
        doc.DrawSolid(rc);
    } else if (view.viewType == cmd::kViewTexture) {
        doc.DrawTextured(rc);
    } else {
        doc.DrawWireframe(rc);
    }
    if (doc.showEntities)
        doc.DrawEntities(rc);
    if (doc.showBrush)
        doc.DrawCurrentBrush(rc);
    if (IsPerspectiveView(view.viewType))
        doc.DrawPickedFaces(rc);
    if (doc.leakPath.visible)
        DrawLeakPath(rc, doc.leakPath);
    DrawCameraMarkers(rc, cameras);
    // The plan views' labels go over everything, so coordinates stay readable.
    rc.DrawGridLabels(doc.showFineGrid != 0, doc.showCoarseGrid != 0);
    rc.DrawAxisLegend();
}

} // namespace keldo
