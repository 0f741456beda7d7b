#pragma once

// Files made to hurt the readers: the inputs that once made the editor hang or take all
// memory, built here (small and deterministic) rather than kept as binaries.

#include <cstddef>
#include <string>

namespace keldo::test {

// A level of about `bytes` bytes whose records keep their header lines only: every key and end
// line is missing, so every lookup of every record misses.
std::string HeadersOnlyLevel(size_t bytes);

// A level with one placed brush made of `triangles` random triangles in a 512-unit cube (an
// open heap, not a solid), after a box that is one.
std::string TriangleHeapLevel(int triangles, unsigned seed);

// A WAD2 file with one side x side mip texture and `entries` directory entries all pointing
// at it.
std::string SharedEntriesWad(int entries, int side);

} // namespace keldo::test
