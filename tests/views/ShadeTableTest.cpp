// SPDX-License-Identifier: GPL-2.0-or-later
#include "views/RenderContext.h"

#include <gtest/gtest.h>

namespace keldo {
namespace {

// A context whose palette is set up from entries (the first sizing of a view).
CRenderContext WithPalette(const std::array<PaletteEntry, 256>& entries) {
    CRenderContext rc;
    rc.SetViewport(0, 8, 0, 8, entries.data());
    return rc;
}

std::array<PaletteEntry, 256> GreyRamp() {
    std::array<PaletteEntry, 256> p{};
    for (int i = 0; i < 256; ++i)
        p[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(i), static_cast<uint8_t>(i), 0};
    return p;
}

TEST(ShadeTable, AllBlackPaletteGivesZeros) {
    const CRenderContext rc = WithPalette({});
    ASSERT_TRUE(rc.paletteReady);
    for (int row = 0; row < 32; ++row)
        for (int c = 0; c < 256; ++c)
            ASSERT_EQ(rc.shadeTable[row][c], 0) << row << " " << c;
}

TEST(ShadeTable, RampsOnAGreyPalette) {
    const CRenderContext rc = WithPalette(GreyRamp());
    for (int c = 0; c < 256; ++c)
        EXPECT_EQ(rc.shadeTable[15][c], c) << "row 15 is the colour itself";
    // Dark rows: the colour x (row + 1) / 16, rounded down.
    EXPECT_EQ(rc.shadeTable[7][100], 50);
    EXPECT_EQ(rc.shadeTable[0][100], 6);
    EXPECT_EQ(rc.shadeTable[0][15], 0);
    // Bright rows: toward twice the colour, clamped at 255.
    EXPECT_EQ(rc.shadeTable[31][100], 200);
    EXPECT_EQ(rc.shadeTable[31][200], 255);
    EXPECT_EQ(rc.shadeTable[16][100], 106); // 200 - 15 x 100 / 16 = 106.25
    EXPECT_EQ(rc.shadeTable[23][160], 207); // from 255 (clamped 320) eight of sixteen steps toward 160: 207.5
}

TEST(ShadeTable, NearestColourTakesTheLowestIndexOnATie) {
    auto p = GreyRamp();
    p[200] = p[40]; // a duplicate of 40 at 200
    CRenderContext rc = WithPalette(p);
    EXPECT_EQ(rc.NearestColour(40, 40, 40), 40);
    EXPECT_EQ(rc.shadeTable[15][200], 40) << "row 15 maps a duplicate to the lower index";
    // (11, 11, 11) is 1 from 10 and 1 from 12 per channel: the lower index wins.
    p = {};
    p[3] = {10, 10, 10, 0};
    p[5] = {12, 12, 12, 0};
    rc = WithPalette(p);
    EXPECT_EQ(rc.NearestColour(11, 11, 11), 3);
    EXPECT_EQ(rc.NearestColour(12, 12, 13), 5);
    EXPECT_EQ(rc.NearestColour(0, 0, 1), 0);
}

TEST(ShadeTable, PaletteIsTakenOnlyOnTheFirstSizing) {
    CRenderContext rc = WithPalette(GreyRamp());
    const auto later = std::array<PaletteEntry, 256>{};
    rc.SetViewport(0, 16, 0, 16, later.data());
    EXPECT_EQ(rc.paletteTable[255], (PaletteEntry{255, 255, 255, 0}));
    EXPECT_EQ(rc.imagePixels.size(), 256u);
}

} // namespace
} // namespace keldo
