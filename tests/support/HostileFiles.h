// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// Files made to hurt the readers: the inputs that once made the editor hang or take all
// memory, built here (small and deterministic) rather than kept as binaries.

#include <cstddef>
#include <string>

namespace keldo {
class CKeldoBrush;
}

namespace keldo::test {

// A level of about `bytes` bytes whose records keep their header lines only: every key and end
// line is missing, so every lookup of every record misses.
std::string HeadersOnlyLevel(size_t bytes);

// Makes brush a heap of `triangles` random triangles in a 512-unit cube, named "heap": an open
// surface, not a solid. Two-sided, each triangle comes with its reverse: the faces then sum to
// nothing as a closed surface's do, and the heap passes for one while its tree splits without end.
void MakeTriangleHeap(CKeldoBrush& brush, int triangles, unsigned seed, bool twoSided = false);

// A level whose second placed brush is such a heap, after a box.
std::string TriangleHeapLevel(int triangles, unsigned seed, bool twoSided = false);

// A WAD2 file with one side x side mip texture and `entries` directory entries all pointing
// at it.
std::string SharedEntriesWad(int entries, int side);

} // namespace keldo::test
