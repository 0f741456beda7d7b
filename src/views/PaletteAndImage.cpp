// SPDX-License-Identifier: GPL-2.0-or-later
#include "geometry/PolygonColour.h"
#include "views/RenderContext.h"

#include <algorithm>
#include <cstdlib>

namespace keldo {

// Prepares a view's colours and its frame image. SetUpPalette fills paletteTable, then
// BuildShadeTable turns each palette colour into 32 rows of shades, finding an index for each
// through NearestColour, so the palette must be complete first. The image is sized separately,
// from the viewport's width and height.
bool CRenderContext::SetUpPalette(const PaletteEntry* entries) {
    paletteTable.fill({});
    // Restarts the sequence of the world polygons' flat colours, as every first sizing of a view does.
    SeedPolygonColours(1);
    // Without entries all 256 colours stay alike, and every shade lookup gives index 0.
    if (entries)
        for (int i = 0; i < 256; ++i)
            paletteTable[i] = {entries[i].blue, entries[i].green, entries[i].red, 0};
    if (!CreatePaletteObject())
        return false;
    BuildShadeTable(2.0, 0, 0, 0);
    paletteReady = true;
    return true;
}

bool CRenderContext::CreateFrameImage() {
    imageReady = false;
    imagePixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    imageReady = true;
    return true;
}

int CRenderContext::NearestColour(int r, int g, int b) const {
    // Starts above the largest distance, 3 * 255 = 765 for channels of 0 to 255, so entry 0 is
    // always taken first; on a tie the lowest index stays.
    int best = 1000, index = 0;
    for (int i = 0; i < 256; ++i) {
        const PaletteEntry& e = paletteTable[i];
        const int d = std::abs(r - e.red) + std::abs(g - e.green) + std::abs(b - e.blue);
        if (d < best) {
            best = d;
            index = i;
        }
    }
    return index;
}

void CRenderContext::BuildShadeTable(double brightness, int targetRed, int targetGreen, int targetBlue) {
    for (int i = 0; i < 256; ++i) {
        const int rgb[3] = {paletteTable[i].red, paletteTable[i].green, paletteTable[i].blue};
        const int target[3] = {targetRed, targetGreen, targetBlue};
        int c[3], step[3];
        // Rows 31 down to 16: from the colour times brightness (clamped) back toward the colour.
        for (int k = 0; k < 3; ++k) {
            const int bright = std::clamp(static_cast<int>(rgb[k] * brightness), 0, 255);
            c[k] = bright * 65536;
            // In 16.16 fixed point: a channel of 100 at brightness 2 starts at 200 and steps by
            // -6.25, so row 16 gets 106 and row 15 restarts at 100.
            step[k] = (rgb[k] * 65536 - bright * 65536) / 16;
        }
        for (int row = 31; row >= 16; --row) {
            shadeTable[row][i] = static_cast<uint8_t>(NearestColour(c[0] >> 16, c[1] >> 16, c[2] >> 16));
            for (int k = 0; k < 3; ++k)
                c[k] += step[k];
        }
        // Rows 15 down to 0: from the colour itself toward the target.
        for (int k = 0; k < 3; ++k) {
            c[k] = rgb[k] * 65536;
            step[k] = (target[k] * 65536 - rgb[k] * 65536) / 16;
        }
        // Row 0 is reached after 15 of the 16 steps, just short of the target: 100 toward 0 ends
        // at 6.
        for (int row = 15; row >= 0; --row) {
            shadeTable[row][i] = static_cast<uint8_t>(NearestColour(c[0] >> 16, c[1] >> 16, c[2] >> 16));
            for (int k = 0; k < 3; ++k)
                c[k] += step[k];
        }
    }
}

} // namespace keldo
