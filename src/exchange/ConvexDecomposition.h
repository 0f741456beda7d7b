// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "exchange/CompilableSolids.h"

#include <string>

namespace keldo {

class CConstructiveBsp;
class CKeldoBrush;

// Cuts the surface of a temporary world (brush, carved by the brushes after it) into convex
// pieces and appends them as brush blocks the compilers take (see CompilableSolids): every face
// line is its source polygon's, with that polygon's texture and alignment, in the Valve 220
// form when asked. The world's tree is consumed.
void WriteConvexPieces(CConstructiveBsp& world, const CKeldoBrush& brush, bool valve220, std::string& out,
                       SolidCounts* counts = nullptr);

// Writes a convex brush that nothing carves as it is: its faces, in their order, as one brush
// block (or, past kMaxSolidFaces faces, as the blocks CompilableSolids cuts it into). Answers
// false, writing nothing, when the brush is not convex and needs WriteConvexPieces.
bool WriteConvexBrush(const CKeldoBrush& brush, bool valve220, std::string& out,
                      SolidCounts* counts = nullptr);

} // namespace keldo
