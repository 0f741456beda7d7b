// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "platform/Colour.h"

#include <array>
#include <string>

namespace keldo {

struct CTexture;

// The bytes of a PNG file of the texture's image in the palette's colours: an indexed image of
// 8 bits a pixel, its rows stored without compression, which every PNG reader takes.
std::string TexturePng(const CTexture& texture, const std::array<PaletteEntry, 256>& palette);

} // namespace keldo
