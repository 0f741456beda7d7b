// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "geometry/Polygon.h"
#include "geometry/Vector3.h"

namespace keldo {

// How the game's compiler maps a face's texture: a world point p on the face has the texel
// coordinates s = p . sAxis + sOffset and t = p . tAxis + tOffset (editor axes, t running down
// the texture's rows). The views, the CSG and every export map textures through this one rule.
struct TexelMapping {
    Vector3 sAxis;
    Vector3 tAxis;
    double sOffset = 0.0;
    double tOffset = 0.0;

    double S(const Vector3& p) const { return Dot(p, sAxis) + sOffset; }
    double T(const Vector3& p) const { return Dot(p, tAxis) + tOffset; }
};

// The mapping of a face of the given normal (unit length; the face's front). Standard form:
// the s and t directions of the axial plane nearest the normal (the earlier of the table's
// floor, ceiling, west, east, south and north planes on a tie), turned by the rotation within
// that plane, divided by the scales, plus the offsets. Valve 220 form: the face's own axes
// divided by the scales, plus the offsets. A scale of 0 counts as 1. Valve axes that map no
// area of the face (of zero length, parallel to each other or to the normal) and numbers that
// are not finite give the standard form of the same offsets, rotation and scales, and failing
// that the plain axial mapping, so the answer is always finite.
TexelMapping FaceTexelMapping(const FaceTexture& face, const Vector3& normal);

// Whether a Valve 220 face's own axes map the face of that normal (FaceTexelMapping falls back
// to the standard form where they do not); true for a standard face.
bool ValveAxesMapTheFace(const FaceTexture& face, const Vector3& normal);

// The same alignment in the Valve 220 form: a standard face's turned axial directions become
// its u and v axes (offsets, rotation and scales stay), which map the face exactly as before.
// A Valve face comes back unchanged.
FaceTexture AsValve220(const FaceTexture& face, const Vector3& normal);

} // namespace keldo
