// SPDX-License-Identifier: GPL-2.0-or-later
// The PNG writer of texture images, read back by Qt's own PNG reader.

#include "textures/TexturePng.h"
#include "textures/Texture.h"

#include <QImage>
#include <gtest/gtest.h>

namespace keldo {
namespace {

TEST(TexturePng, QtReadsTheImageInThePalettesColours) {
    std::array<PaletteEntry, 256> palette{};
    for (int i = 0; i < 256; ++i)
        palette[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i / 2), 0};
    // Odd sides, and more rows than one stored block of 65535 bytes holds.
    for (const auto& [w, h] : {std::pair{3, 5}, {257, 300}}) {
        CTexture t;
        t.width = w;
        t.height = h;
        std::vector<uint8_t> pixels;
        for (int i = 0; i < w * h; ++i)
            pixels.push_back(static_cast<uint8_t>((i * 7) % 256));
        t.pixels = pixels;
        const std::string png = TexturePng(t, palette);
        QImage image;
        ASSERT_TRUE(image.loadFromData(reinterpret_cast<const uchar*>(png.data()),
                                       static_cast<int>(png.size()), "PNG"))
            << w << " x " << h;
        ASSERT_EQ(image.width(), w);
        ASSERT_EQ(image.height(), h);
        for (int y = 0; y < h; y += 7)
            for (int x = 0; x < w; x += 5) {
                const PaletteEntry& e = palette[t.Pixel(x, y)];
                EXPECT_EQ(image.pixel(x, y) & 0xFFFFFF,
                          (uint32_t{e.red} << 16) | (uint32_t{e.green} << 8) | e.blue);
            }
    }
}

} // namespace
} // namespace keldo
