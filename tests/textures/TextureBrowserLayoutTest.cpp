// SPDX-License-Identifier: GPL-2.0-or-later
#include "textures/TextureBrowserLayout.h"
#include "textures/Texture.h"

#include <gtest/gtest.h>

namespace keldo {
namespace {

// Checks how textures are placed in rows, found by a point, and narrowed by a filter. Layout
// writes browseX and browseY into the set's textures and returns the scroll size; HitTest and
// RowsBetween are then asked about those positions, so the tests call Layout first. TextureFilter
// gives a list of indices into the set, and the overloads taking that list work on those textures
// alone.
CTextureSet SetOf(std::initializer_list<std::pair<int, int>> sizes) {
    CTextureSet set;
    int n = 0;
    for (auto [w, h] : sizes) {
        CTexture t;
        t.name = "t" + std::to_string(n++);
        t.width = w;
        t.height = h;
        t.pixels = TexelData(std::vector<uint8_t>(static_cast<size_t>(w * h), 0));
        set.textures.push_back(t);
    }
    return set;
}

TEST(TextureBrowserLayout, EmptySetHasNoScrollSize) {
    CTextureSet set;
    EXPECT_EQ(TextureBrowserLayout::Layout(set, 300), (Size{0, 0}));
    EXPECT_EQ(TextureBrowserLayout::HitTest(set, {1, 1}), -1);
}

TEST(TextureBrowserLayout, ThreeTexturesInNarrowWindowWrapAfterTheOverflowingOne) {
    CTextureSet set = SetOf({{64, 64}, {64, 64}, {64, 64}});
    // Each texture takes 64 + 16 = 80. The second reaches 160, past the window's 150, but stays in
    // its row and closes it, so the width is 160; the third starts a new row at y = 80.
    EXPECT_EQ(TextureBrowserLayout::Layout(set, 150), (Size{160, 160}));
    EXPECT_EQ(set.textures[0].browseX, 0);
    EXPECT_EQ(set.textures[1].browseX, 80);
    EXPECT_EQ(set.textures[1].browseY, 0);
    EXPECT_EQ(set.textures[2].browseX, 0);
    EXPECT_EQ(set.textures[2].browseY, 80);
}

TEST(TextureBrowserLayout, OpenLastRowAddsItsHeightAndGap) {
    CTextureSet set = SetOf({{64, 64}});
    // The row never overflows, yet it still counts: 64 + 16 = 80 in both directions.
    EXPECT_EQ(TextureBrowserLayout::Layout(set, 200), (Size{80, 80}));
    // Mixed heights: the row is as tall as its tallest texture.
    CTextureSet mixed = SetOf({{32, 16}, {32, 48}, {32, 8}});
    // The second texture reaches 96 and closes the row, which is 48 + 16 = 64 high. The third is
    // alone in an open row of 8 + 16 = 24.
    EXPECT_EQ(TextureBrowserLayout::Layout(mixed, 60), (Size{96, 64 + 24}));
    EXPECT_EQ(mixed.textures[2].browseY, 64);
}

TEST(TextureBrowserLayout, NarrowingTheWindowPlacesTexturesAgain) {
    CTextureSet set = SetOf({{64, 64}, {64, 64}, {64, 64}});
    TextureBrowserLayout::Layout(set, 1000);
    EXPECT_EQ(set.textures[2].browseX, 160);
    // Laying out again must replace the old positions: at 100 the second texture closes the row,
    // and the third moves from (160, 0) to (0, 80).
    TextureBrowserLayout::Layout(set, 100);
    EXPECT_EQ(set.textures[2].browseX, 0);
    EXPECT_EQ(set.textures[2].browseY, 80);
}

TEST(TextureBrowserLayout, HitTestIsStrictInsideTheTexture) {
    CTextureSet set = SetOf({{64, 64}, {64, 64}, {64, 64}});
    TextureBrowserLayout::Layout(set, 150);
    // The textures lie at (0, 0), (80, 0) and (0, 80). Points on a border miss, so along an axis 1
    // to 63 hits while 0 and 64 do not; (70, 10) falls in the gap and (80, 80) beyond both
    // neighbours.
    struct Case {
        Point p;
        int expected;
    } cases[] = {
        {{1, 1}, 0},    {{63, 63}, 0}, {{0, 10}, -1},  {{10, 0}, -1},  {{64, 10}, -1}, {{10, 64}, -1},
        {{70, 10}, -1}, {{81, 1}, 1},  {{143, 63}, 1}, {{10, 70}, -1}, {{1, 81}, 2},   {{80, 80}, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextureBrowserLayout::HitTest(set, c.p), c.expected) << c.p.x << "," << c.p.y;
}

} // namespace
} // namespace keldo

namespace keldo {
namespace {

CTextureSet Named(std::initializer_list<const char*> names) {
    CTextureSet set;
    for (const char* name : names) {
        CTexture t;
        t.name = name;
        // One size for all, so that positions depend only on which textures are shown and how many
        // fit in a row.
        t.width = t.height = 32;
        t.pixels = TexelData(std::vector<uint8_t>(32 * 32, 0));
        set.textures.push_back(t);
    }
    return set;
}

TEST(TextureFilter, NarrowsByCaseBlindSubstringAndByUse) {
    const CTextureSet set = Named({"city4_2", "CITY4_6", "*water1", "sky4", "metal_city"});
    const struct {
        const char* text;
        bool usedOnly;
        std::vector<int> shown;
    } cases[] = {
        {"", false, {0, 1, 2, 3, 4}},  {"city", false, {0, 1, 4}}, {"CITY4", false, {0, 1}},
        {"city4_", false, {0, 1}},     {"city4_6", false, {1}},    {"*wat", false, {2}},
        {"nothing", false, {}},        {"", true, {1, 3}},         {"4", true, {1, 3}},
        {"city", true, {1}},
    };
    for (const auto& c : cases) {
        TextureFilter f;
        f.text = c.text;
        f.usedOnly = c.usedOnly;
        // Use is matched without regard to case as well, since the set spells it "CITY4_6", and a
        // used name missing from the set adds nothing. Both conditions must hold: "city" finds 0,
        // 1 and 4, of which only 1 is used.
        f.used = {"city4_6", "sky4", "not_in_the_set"};
        EXPECT_EQ(f.Shown(set), c.shown) << c.text << " " << c.usedOnly;
    }
}

TEST(TextureFilter, OnlyTheShownTexturesAreLaidOutAndHit) {
    CTextureSet set = Named({"a1", "b1", "a2", "a3"});
    TextureFilter f;
    f.text = "a";
    const std::vector<int> shown = f.Shown(set);
    // 32 + 16 per texture: two fit in 100 pixels before the overflowing one closes the row;
    // each row grows by the label band.
    EXPECT_EQ(TextureBrowserLayout::Layout(set, shown, 100, 20), (Size{144, 48 + 20}));
    EXPECT_EQ(set.textures[2].browseX, 48);
    EXPECT_EQ(set.textures[3].browseX, 96);
    // The answer is the index in the set, 2, and not the place among the shown textures, 1.
    EXPECT_EQ(TextureBrowserLayout::HitTest(set, shown, {60, 10}), 2);
    EXPECT_EQ(TextureBrowserLayout::HitTest(set, shown, {10, 10}), 0);
    // Now the second shown texture closes the row at 96, leaving "a3" in a second row at y = 32 +
    // 16 + 20 = 68.
    EXPECT_EQ(TextureBrowserLayout::Layout(set, shown, 60, 20), (Size{96, 2 * (48 + 20)}));
    EXPECT_EQ(set.textures[3].browseY, 68);
    // Rows meeting a band of the window, found by bisection.
    EXPECT_EQ(TextureBrowserLayout::RowsBetween(set, shown, 0, 10, 68), (std::pair<size_t, size_t>{0, 2}));
    // The pair is a half-open range of places in shown, not of set indices: {2, 3} is "a3" alone
    // in the row from 68 to 136. Below the last row the range is empty, {3, 3}.
    EXPECT_EQ(TextureBrowserLayout::RowsBetween(set, shown, 70, 100, 68), (std::pair<size_t, size_t>{2, 3}));
    EXPECT_EQ(TextureBrowserLayout::RowsBetween(set, shown, 200, 300, 68), (std::pair<size_t, size_t>{3, 3}));
}

} // namespace
} // namespace keldo
