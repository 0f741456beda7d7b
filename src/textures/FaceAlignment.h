// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "geometry/Polygon.h"
#include "geometry/Vector3.h"

namespace keldo {

// The edits of one face's texture alignment, each worked out from the face's world polygon
// and the texture's size through the compiler's mapping (TextureMapping.h), in either form.

// The unit normal of a polygon's front (its vertices run counter-clockwise about it); (0, 1, 0)
// for a polygon without area.
Vector3 PolygonNormal(const CKeldoPoly& poly);

// The texel coordinates the polygon's vertices span under the face's alignment.
struct TexelRange {
    double sMin = 0, sMax = 0, tMin = 0, tMax = 0;
};
TexelRange FaceTexelRange(const FaceTexture& face, const CKeldoPoly& poly);

enum class AlignEdge { Left, Right, Top, Bottom, Centre };

// The scales and offsets that stretch the texture `timesS` times across the face and `timesT`
// times down it: the vertices then span s from 0 to timesS x width and t from 0 to
// timesT x height. The axes and the rotation stay; a scale keeps its sign (a mirrored
// texture stays mirrored). A face without extent along an axis keeps that axis as it was.
void FitTexture(FaceTexture& face, const CKeldoPoly& poly, int width, int height, double timesS = 1,
                double timesT = 1);
// The offsets that put the face's edge at the texture's: its leftmost vertex at s = 0, its
// rightmost at s = width, its top at t = 0, its bottom at t = height; the centre puts the
// middle of the face at the middle of the texture. Scales and rotation stay.
void AlignTexture(FaceTexture& face, const CKeldoPoly& poly, int width, int height, AlignEdge edge);
// Offsets 0, rotation 0, scales 1; a Valve 220 face takes the axial directions of its plane
// as its axes. The name and the form stay.
void ResetAlignment(FaceTexture& face, const CKeldoPoly& poly);

} // namespace keldo
