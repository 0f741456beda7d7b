// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "document/CommandIds.h"
#include "geometry/Vector3.h"

#include <optional>
#include <vector>

namespace keldo {

class TextArchive;

// One window of a level as it was when the level was saved: the view, its camera and where
// its frame stood in the window area.
struct SavedView {
    enum FrameState { Normal = 0, Minimised = 1, Maximised = 2 };
    int viewType = cmd::kViewSolid;
    Vector3 eye{0, 0, -500};
    double yaw = 0, pitch = 0, roll = 0;
    double zoom = 0.1;
    int axisMask = 7;
    int x = 0, y = 0, width = 0, height = 0; // pixels of the window area
    int state = Normal;
};

// The windows of a level, the area they were arranged in and which was active. Saved with the
// level by the editor, with its grid size and snap, so it opens as it was left.
struct ViewLayout {
    int areaWidth = 0, areaHeight = 0;
    std::vector<SavedView> views;
    int active = -1;
};

// The layout record, "Class CViewLayout" to "End CViewLayout", after the rest of the level:
// readers that do not know it stop before it. Grid size and snap go with it.
void WriteViewLayout(TextArchive& ar, const ViewLayout& layout, double gridSize, int snapToGrid);
// Reads the record when the file has one (the layout is left empty otherwise); values that make
// no sense fall back to the defaults one by one, so a damaged record never stops the level.
void ReadViewLayout(TextArchive& ar, std::optional<ViewLayout>& layout, double& gridSize, int& snapToGrid);

} // namespace keldo
