#pragma once

#include <string>

namespace keldo {

class CConstructiveBsp;

// Cuts the surface of a temporary world (one brush, carved) into convex pieces and appends
// one brush block per piece of four or more faces: every face line names its source polygon,
// with texture the name written on every face. The world's tree is consumed.
void WriteConvexPieces(CConstructiveBsp& world, const std::string& texture, std::string& out);

} // namespace keldo
