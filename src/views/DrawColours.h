// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "platform/Colour.h"

namespace keldo {

// Pens and colours of the outline views.
// The grid lines are the snap grid, as close as 8 pixels apart: dim enough to sit behind the
// brushes, the coarse ones a step brighter.
inline constexpr Colour kFineGridColour = 0x484848;
inline constexpr Colour kCoarseGridColour = 0x707070;
inline constexpr Colour kAxisLineColour = 0xFAFAFA;
inline constexpr Colour kGridLabelColour = 0xB4B4B4;
inline constexpr Colour kCurrentBrushPen = 0xFF0000;    // blue
inline constexpr Colour kCurrentBrushMarker = 0x0000FF; // red
// A placed brush taken up for editing stands out from the scratch brush and from any group
// colour: a white line inside a 3-pixel orange rim.
inline constexpr Colour kEditedBrushColour = 0x00A0FF;
inline constexpr Colour kEditedBrushCore = 0xFFFFFF;
inline constexpr int kEditedBrushPenWidth = 3;
inline constexpr Colour kSelectedColour = 0xFFFF00;     // cyan
inline constexpr Colour kPickedFaceColour = 0x00FFFF;   // yellow: the faces picked for texturing
inline constexpr Colour kPickedFaceCore = 0x003060;
inline constexpr int kSelectedPenWidth = 2;
inline constexpr Colour kCurrentEntityColour = 0x0000FF;
inline constexpr Colour kInsideSolidBackground = 0x302020; // a perspective view whose camera is in solid
inline constexpr Colour kInsideSolidPanel = 0x000000;
inline constexpr Colour kInsideSolidText = 0xE0E0E0;
inline constexpr Colour kCameraColour = 0xFF40FF; // the other views' cameras in the plans

// The leak path: bright yellow over every view, the leaking entity's end green, the corner the
// cameras stand on magenta.
inline constexpr Colour kLeakPathColour = 0x00FFFF;
inline constexpr int kLeakPathPenWidth = 2;
inline constexpr Colour kLeakStartColour = 0x00FF00;
inline constexpr Colour kLeakCurrentColour = 0xFF00FF;

} // namespace keldo
