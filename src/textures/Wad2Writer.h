// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "textures/Texture.h"

#include <string>
#include <vector>

namespace keldo {

// One lump of a WAD2 file to write: a mip texture (type 'D') or any other lump's raw bytes.
struct WadLump {
    char type = 'D';
    std::string name;                  // at most 16 characters are kept
    std::vector<uint8_t> data;         // raw bytes of a lump that is not a mip texture
    const CTexture* texture = nullptr; // the image of a mip texture lump
};

// The bytes of a WAD2 file: header, the lumps in order, then the directory. Mip textures get
// all four mip levels, each sampled from level 0 at half the size of the one before.
std::string BuildWad2(const std::vector<WadLump>& lumps);

} // namespace keldo
