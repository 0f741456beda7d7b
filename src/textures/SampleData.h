// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "textures/Texture.h"

#include <string>
#include <vector>

namespace keldo {

// Stand-ins for the game's own palette and textures, which cannot ship with the editor.

// A Quake-style palette: sixteen ramps of sixteen shades, dark to light; ramp 0 is grey.
std::string SamplePalette();
// Palette index of shade (0 darkest .. 15 lightest) of ramp.
constexpr int RampColour(int ramp, int shade) {
    return ramp * 16 + shade;
}

// Procedural textures of power-of-two sizes, including the default brush texture "tech05_1",
// the water texture "*water0" and the 256 x 128 sky "sky4".
std::vector<CTexture> SampleTextures();
// SampleTextures as a WAD2 file (with a palette lump first, as the game's own files have).
std::string SampleWad();

} // namespace keldo
