// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "platform/Colour.h"

#include <QImage>
#include <cstdint>

namespace keldo {

// An 8-bit image (rows top first, width bytes apart) as a QImage of format Indexed8 whose
// colour table is the 256-entry palette.
QImage IndexedImage(const uint8_t* pixels, int width, int height, const PaletteEntry* table);

} // namespace keldo
