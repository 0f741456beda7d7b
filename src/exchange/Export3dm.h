#pragma once

#include <string>

namespace keldo {

class CConstructiveBsp;

// Writes the visible polygons of the world as a .3DM text file of shared vertices and
// indexed polygons. Answers false with a message in error when the file cannot be written.
// The .3DM text of the world's visible polygons.
std::string Export3dmText(const CConstructiveBsp& world);

bool Export3dm(const CConstructiveBsp& world, const std::string& path, std::string* error);

} // namespace keldo
