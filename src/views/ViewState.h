// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "document/CommandIds.h"
#include "platform/Geometry2D.h"
#include "views/RenderContext.h"

namespace keldo {

// What each editing view keeps of its own: the view type, the zoom of the plan views, its axis
// enable bits, the drag corners and its render context. The editing state shared by all views
// of a level lives in the document.
struct ViewState {
    int viewType = cmd::kViewSolid;
    double zoom = 0.1; // pixels per world unit in the plan views; never below 0.001
    int axisMask = 7;  // 1 X, 2 Y, 4 Z
    Point anchor;      // where a drag began
    Point lastCorner;  // drag box corner drawn last
    CRenderContext renderer;

    const char* Title() const { return FrameTitle(viewType); }
};

} // namespace keldo
