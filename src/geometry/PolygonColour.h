// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

namespace keldo {

// The pseudo-random sequence that gives world polygons their flat colours. It is our own
// generator (the classic linear congruential one of the C library), so renders and saved
// files are reproducible. The sequence is process-wide, like the C library's.
void SeedPolygonColours(unsigned seed);
// The state of the sequence now: SeedPolygonColours(PolygonColourState()) later takes it back here.
unsigned PolygonColourState();
// The next value of the sequence, 0..32767.
int NextRandom();
// A flat colour for a new world polygon: NextRandom() % 250 + 4, so 4..253.
int NextPolygonColour();

} // namespace keldo
