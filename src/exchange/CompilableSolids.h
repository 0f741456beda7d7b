// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "csg/CsgGeometry.h"
#include "exchange/FaceLine.h"

#include <vector>

namespace keldo {

// The most face lines a brush block may hold for the game's compilers.
inline constexpr int kMaxSolidFaces = 32;

// What became of the pieces handed to CompilableSolids, for reports and tests.
struct SolidCounts {
    int closed = 0;     // pieces that lacked a side and were closed by the bounds
    int split = 0;      // pieces of more than kMaxSolidFaces faces cut in two
    int dropped = 0;    // pieces without volume (flat, or fewer than four faces)
    int duplicates = 0; // face lines dropped for repeating a plane of their piece
};

// Makes the face lines of one convex piece into brush blocks the game's compiler takes: each
// a closed convex solid of at least 4 and at most kMaxSolidFaces faces with no plane twice,
// faces whose planes bound nothing left out. A piece open on a side is closed by the planes
// of bounds (which hold it); a piece of more faces is cut by a plane through its middle,
// again and again, the new faces textured as fill. A piece without volume gives nothing.
std::vector<std::vector<FaceLine>> CompilableSolids(std::vector<FaceLine> faces, const Box& bounds,
                                                    const FaceTexture& fill, SolidCounts* counts = nullptr);

} // namespace keldo
