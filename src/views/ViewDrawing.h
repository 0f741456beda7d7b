// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "views/EditingView.h"

#include <vector>

namespace keldo {

class CKELDODoc;
class DeviceContext;
struct ViewState;

// The draw of an editing view: the camera set up, the world or the outlines by view type, then
// the entity markers and the current brush when the level shows them, and its leak path; in the
// plan views the level's other cameras, the grid labels and the axis legend on top.
void DrawView(ViewState& view, CKELDODoc& doc, DeviceContext& dc, const std::vector<CameraMarker>& cameras = {});

} // namespace keldo
