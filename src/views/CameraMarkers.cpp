// SPDX-License-Identifier: GPL-2.0-or-later
#include "views/CameraMarkers.h"

#include "views/DrawColours.h"
#include "views/RenderContext.h"

namespace keldo {

namespace {

// Row r of the camera's turn: the world direction of camera axis r (0 right, 1 up, 2 forward).
Vector3 CameraAxis(const CameraMarker& camera, int r) {
    Matrix4 turn;
    turn.Rotate(-camera.yaw, -camera.pitch, 0);
    return {turn.m[r][0], turn.m[r][1], turn.m[r][2]};
}

// On screen the marker's lines are this long, whatever the zoom.
constexpr double kLinePixels = 28.0;
constexpr int kHalfSquare = 3;

} // namespace

Vector3 CameraForward(const CameraMarker& camera) {
    return CameraAxis(camera, 2);
}

Vector3 CameraRight(const CameraMarker& camera) {
    return CameraAxis(camera, 0);
}

void DrawCameraMarkers(CRenderContext& view, const std::vector<CameraMarker>& cameras) {
    if (IsPerspectiveView(view.drawType) || cameras.empty() || !(view.drawZoom > 0))
        return;
    const double length = kLinePixels / view.drawZoom;
    const Pen old = view.dc->SelectPen({kCameraColour, 1});
    for (const CameraMarker& c : cameras) {
        const Point at = view.ProjectPoint(c.eye);
        const Vector3 forward = CameraForward(c), right = CameraRight(c);
        auto lineTo = [&](const Vector3& towards) {
            const Point p = view.ProjectPoint(c.eye + towards * length);
            view.dc->MoveTo(at.x, at.y);
            view.dc->LineTo(p.x, p.y);
        };
        // The field of view is as wide as it is deep (90 degrees), drawn dashed.
        view.dc->SelectPen({kCameraColour, 1, true});
        lineTo((forward + right) * 0.7);
        lineTo((forward - right) * 0.7);
        view.dc->SelectPen({kCameraColour, 2});
        lineTo(forward);
        view.dc->FillRect({at.x - kHalfSquare, at.y - kHalfSquare, at.x + kHalfSquare + 1, at.y + kHalfSquare + 1},
                          kCameraColour);
    }
    view.dc->RestorePen(old);
}

} // namespace keldo
