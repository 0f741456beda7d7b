// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// Small Quake .map texts for the tests that read maps.

namespace keldo::test {

// A world of one 64 cube at the origin (six faces, texture "a") and a light at (8, 16, 24) in
// the map's axes.
inline constexpr const char* kCubeAndLightMap = "{\n\"classname\" \"worldspawn\"\n{\n"
                                                "( 0 0 0 ) ( 0 64 0 ) ( 0 0 64 ) a 0 0 0 1 1\n"
                                                "( 64 0 0 ) ( 64 0 64 ) ( 64 64 0 ) a 0 0 0 1 1\n"
                                                "( 0 0 0 ) ( 0 0 64 ) ( 64 0 0 ) a 0 0 0 1 1\n"
                                                "( 0 64 0 ) ( 64 64 0 ) ( 0 64 64 ) a 0 0 0 1 1\n"
                                                "( 0 0 0 ) ( 64 0 0 ) ( 0 64 0 ) a 0 0 0 1 1\n"
                                                "( 0 0 64 ) ( 0 64 64 ) ( 64 0 64 ) a 0 0 0 1 1\n}\n}\n"
                                                "{\n\"classname\" \"light\"\n\"origin\" \"8 16 24\"\n}\n";

} // namespace keldo::test
