// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string>

namespace keldo {

class CConstructiveBsp;

// How many vertices and polygons a .3DM text holds.
struct Export3dmCounts {
    long long vertices = 0;
    long long polygons = 0;
};

// The .3DM text of the world's visible polygons: shared vertices and indexed polygons.
std::string Export3dmText(const CConstructiveBsp& world, Export3dmCounts* counts = nullptr);

// Writes that text as a .3DM file. Answers false with a message in error when the file cannot
// be written.
bool Export3dm(const CConstructiveBsp& world, const std::string& path, std::string* error);

} // namespace keldo
