// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "geometry/Vector3.h"

#include <string>

namespace keldo {

class CKELDODoc;
struct CameraMarker;

// What the status bar says about a level and its views. Coordinates are in Quake's axes (z up),
// as the exported map, the grid labels and every Quake reference give them.

// The world point under the cursor in a plan view, its two shown coordinates ("X 128  Y -64"),
// rounded to the grid when snap is given (above 0); "" in the perspective types.
std::string CursorText(int viewType, const Vector3& world, double snap);
// Where a perspective view's camera stands: "Camera 0 -500 0".
std::string CameraText(const Vector3& eye);

// What is being edited and how the current tool handles it: "Brush 12 of 340, subtractive,
// group Walls" or "New brush (340 placed)", then the tool and the axis lock ("Move/Rotate Brush,
// axes X Y Z"), the group movement mode when it is on.
std::string EditingText(const CKELDODoc& doc);
std::string ToolText(int mode, int axisMask, bool groupMovement);

// The geometry of what is edited. Idle: the current brush's size and bounds (or the group's in
// group movement mode, the current entity's place in the entity tool). During a drag, what the
// drag changes: size and position for a move or scale, the angles for a rotation, the shear
// factors, the entity's place.
std::string GeometryText(CKELDODoc& doc, bool dragging);

// Numbers as the status bar writes them: whole numbers without decimals, others to 2 decimals.
std::string StatusNumber(double v);

} // namespace keldo
