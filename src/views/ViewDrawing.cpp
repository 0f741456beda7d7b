#include "views/ViewDrawing.h"

#include "document/Document.h"
#include "views/LeakPathView.h"
#include "views/CameraMarkers.h"
#include "views/ViewState.h"

namespace keldo {

void DrawView(ViewState& view, CKELDODoc& doc, DeviceContext& dc, const std::vector<CameraMarker>& cameras) {
    CRenderContext& rc = view.renderer;
    rc.ComputeViewMatrix();
    rc.dc = &dc;
    rc.drawType = view.viewType;
    rc.drawZoom = view.zoom;
    rc.drawGrid = doc.gridSize;
    switch (view.viewType) {
    case cmd::kViewSolid:
        doc.DrawSolid(rc);
        break;
    case cmd::kViewTexture:
        doc.DrawTextured(rc);
        break;
    default:
        doc.DrawWireframe(rc);
        break;
    }
    if (doc.showEntities)
        doc.DrawEntities(rc);
    if (doc.showBrush)
        doc.DrawCurrentBrush(rc);
    if (doc.leakPath.visible)
        DrawLeakPath(rc, doc.leakPath);
    DrawCameraMarkers(rc, cameras);
    // The plan views' labels go over everything, so coordinates stay readable.
    rc.DrawGridLabels(doc.showFineGrid != 0, doc.showCoarseGrid != 0);
    rc.DrawAxisLegend();
}

} // namespace keldo
