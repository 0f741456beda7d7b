// SPDX-License-Identifier: GPL-2.0-or-later
#include "geometry/PolygonColour.h"

#include "geometry/DeferredColours.h"

#include <cstdint>

namespace keldo {

namespace {
uint32_t g_state = 1;
}

void SeedPolygonColours(unsigned seed) {
    g_state = seed;
}

unsigned PolygonColourState() {
    return g_state;
}

int NextRandom() {
    // Unsigned arithmetic wraps modulo 2^32. State 1 becomes 2745024, whose upper bits give 41,
    // hence colour 45.
    g_state = g_state * 214013u + 2531011u;
    return static_cast<int>((g_state >> 16) & 0x7fff);
}

int NextPolygonColour() {
    if (DeferredColours::RecordingHere())
        return DeferredColours::NextStandIn();
    return NextRandom() % 250 + 4;
}

} // namespace keldo
