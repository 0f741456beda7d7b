#include "textures/TextureBrowserLayout.h"
#include "textures/Texture.h"

#include <gtest/gtest.h>

namespace keldo {
namespace {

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
    EXPECT_EQ(TextureBrowserLayout::Layout(set, 150), (Size{160, 160}));
    EXPECT_EQ(set.textures[0].browseX, 0);
    EXPECT_EQ(set.textures[1].browseX, 80);
    EXPECT_EQ(set.textures[1].browseY, 0);
    EXPECT_EQ(set.textures[2].browseX, 0);
    EXPECT_EQ(set.textures[2].browseY, 80);
}

TEST(TextureBrowserLayout, OpenLastRowAddsItsHeightAndGap) {
    CTextureSet set = SetOf({{64, 64}});
    EXPECT_EQ(TextureBrowserLayout::Layout(set, 200), (Size{80, 80}));
    // Mixed heights: the row is as tall as its tallest texture.
    CTextureSet mixed = SetOf({{32, 16}, {32, 48}, {32, 8}});
    EXPECT_EQ(TextureBrowserLayout::Layout(mixed, 60), (Size{96, 64 + 24}));
    EXPECT_EQ(mixed.textures[2].browseY, 64);
}

TEST(TextureBrowserLayout, NarrowingTheWindowPlacesTexturesAgain) {
    CTextureSet set = SetOf({{64, 64}, {64, 64}, {64, 64}});
    TextureBrowserLayout::Layout(set, 1000);
    EXPECT_EQ(set.textures[2].browseX, 160);
    TextureBrowserLayout::Layout(set, 100);
    EXPECT_EQ(set.textures[2].browseX, 0);
    EXPECT_EQ(set.textures[2].browseY, 80);
}

TEST(TextureBrowserLayout, HitTestIsStrictInsideTheTexture) {
    CTextureSet set = SetOf({{64, 64}, {64, 64}, {64, 64}});
    TextureBrowserLayout::Layout(set, 150);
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
