// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "views/EditingView.h"

#include <vector>

namespace keldo {

class CRenderContext;

// The world directions a camera looks along (forward) and has to its right, from its yaw and
// pitch as the view matrix turns them.
Vector3 CameraForward(const CameraMarker& camera);
Vector3 CameraRight(const CameraMarker& camera);

// The cameras of the level's perspective views in a plan view: a square at the eye, a line
// along the view direction and the edges of the 90-degree field of view. Nothing in the
// perspective types.
void DrawCameraMarkers(CRenderContext& view, const std::vector<CameraMarker>& cameras);

} // namespace keldo
