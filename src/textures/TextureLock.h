// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "geometry/Matrix4.h"
#include "geometry/Polygon.h"

namespace keldo {

// An affine map of world points, p' = a p + b.
struct AffineMap {
    double a[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    Vector3 b;

    Vector3 Apply(const Vector3& p) const;
    bool IsTranslation() const;
};

// The map that takes a point placed by `from` to where `to` places it (to after the inverse
// of from); the identity when from cannot be inverted.
AffineMap PlacementChange(const Matrix4& from, const Matrix4& to);

// The texture of a face that the map moves (the face's world polygon before the move given),
// changed so that every point of the face keeps its texel coordinates: texture lock. A move
// is exact in either form, and so is any map of a Valve 220 face. A standard face turned,
// scaled or sheared becomes a Valve 220 face when valveAllowed (the level already uses the
// form); otherwise it keeps its rotation and scales, and its offsets keep the texel
// coordinates of the polygon's first vertex, the nearest the standard form comes.
FaceTexture LockedTexture(const FaceTexture& face, const CKeldoPoly& before, const AffineMap& map, bool valveAllowed);

} // namespace keldo
