// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "geometry/Vector3.h"

namespace keldo {

// The editor works with y up; Quake, its maps and every Quake reference with z up (x east,
// y north). A point in one frame is the other's with y and z swapped, both ways.
inline Vector3 ToQuakeAxes(const Vector3& editor) {
    return {editor.x, editor.z, editor.y};
}
inline Vector3 FromQuakeAxes(const Vector3& quake) {
    return {quake.x, quake.z, quake.y};
}

// The name Quake gives an editor axis (0 x, 1 y, 2 z): "X", "Z", "Y".
inline char QuakeAxisName(int editorAxis) {
    return editorAxis == 0 ? 'X' : editorAxis == 1 ? 'Z' : 'Y';
}

} // namespace keldo
