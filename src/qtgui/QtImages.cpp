// SPDX-License-Identifier: GPL-2.0-or-later
#include "qtgui/QtImages.h"

#include <cstring>

namespace keldo {

// Copies packed 8-bit rows into an indexed QImage. It goes row by row because QImage pads its
// lines to 4 bytes: 5 pixels take 8 bytes there, but 5 in the source.
QImage IndexedImage(const uint8_t* pixels, int width, int height, const PaletteEntry* table) {
    QImage image(width, height, QImage::Format_Indexed8);
    QList<QRgb> colours(256);
    for (int i = 0; i < 256; ++i)
        colours[i] = qRgb(table[i].red, table[i].green, table[i].blue);
    image.setColorTable(colours);
    for (int y = 0; y < height; ++y)
        std::memcpy(image.scanLine(y), pixels + static_cast<size_t>(y) * static_cast<size_t>(width),
                    static_cast<size_t>(width));
    return image;
}

} // namespace keldo
