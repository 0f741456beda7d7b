// SPDX-License-Identifier: GPL-2.0-or-later
#include "textures/TextureBrowserLayout.h"

#include "platform/CFormat.h"
#include "textures/Texture.h"

#include <algorithm>

namespace keldo {

// Chooses the textures to show, places them in rows and finds them again by point or by vertical
// range. The filter yields ascending set indices; Layout writes positions into the textures
// themselves, and HitTest and RowsBetween read them back. Layout must therefore run first, and
// again whenever the list or width changes.
std::vector<int> TextureFilter::Shown(const CTextureSet& set) const {
    const std::string wanted = LowerCase(text);
    std::vector<int> shown;
    shown.reserve(set.textures.size());
    for (int i = 0; i < set.textureCount(); ++i) {
        const CTexture& t = set.textures[static_cast<size_t>(i)];
        if (wanted.empty() && !usedOnly) {
            shown.push_back(i);
            continue;
        }
        const std::string name = LowerCase(t.name);
        if ((wanted.empty() || name.find(wanted) != std::string::npos) && (!usedOnly || used.count(name)))
            shown.push_back(i);
    }
    return shown;
}

Size TextureBrowserLayout::Layout(CTextureSet& set, int clientWidth) {
    std::vector<int> all(set.textures.size());
    for (size_t i = 0; i < all.size(); ++i)
        all[i] = static_cast<int>(i);
    return Layout(set, all, clientWidth, 0);
}

Size TextureBrowserLayout::Layout(CTextureSet& set, const std::vector<int>& shown, int clientWidth, int labelHeight) {
    int x = 0, y = 0, rowHeight = 0, maxWidth = 0;
    // With a client width of 100, two textures 64 wide go at 0 and 80; x then reaches 160 and the
    // row closes.
    for (int index : shown) {
        CTexture& t = set.textures[static_cast<size_t>(index)];
        t.browseX = x;
        t.browseY = y;
        rowHeight = std::max(rowHeight, t.height);
        x += t.width + kGap;
        // The texture that overflows closes its row, so it may reach past the right edge.
        if (x > clientWidth) {
            maxWidth = std::max(maxWidth, x);
            x = 0;
            y += rowHeight + kGap + labelHeight;
            rowHeight = 0;
        }
    }
    maxWidth = std::max(maxWidth, x);
    // x is 0 when nothing was placed or the last texture closed its row; y then already includes
    // that row, so adding it again would count it twice.
    const int totalHeight = x < 1 ? y : y + rowHeight + kGap + labelHeight;
    return {maxWidth, totalHeight};
}

int TextureBrowserLayout::HitTest(const CTextureSet& set, const Point& p) {
    int hit = -1;
    // Every texture is tested in set order; the last one containing the point wins, as a
    // click selects each in turn.
    for (int i = 0; i < set.textureCount(); ++i) {
        const CTexture& t = set.textures[static_cast<size_t>(i)];
        if (t.browseY < p.y && p.y < t.browseY + t.height && t.browseX < p.x && p.x < t.browseX + t.width)
            hit = i;
    }
    return hit;
}

// Textures outside the list may still hold positions from an earlier layout, so only those listed
// are tested.
int TextureBrowserLayout::HitTest(const CTextureSet& set, const std::vector<int>& shown, const Point& p) {
    int hit = -1;
    for (int i : shown) {
        const CTexture& t = set.textures[static_cast<size_t>(i)];
        if (t.browseY < p.y && p.y < t.browseY + t.height && t.browseX < p.x && p.x < t.browseX + t.width)
            hit = i;
    }
    return hit;
}

// Needs browseY to rise along shown, as Layout leaves it, and tallest to cover any texture with
// its label band. For top 200, bottom 300 and tallest 100 it answers the rows starting from 100 to
// 300 inclusive, so a few may end above top.
std::pair<size_t, size_t> TextureBrowserLayout::RowsBetween(const CTextureSet& set, const std::vector<int>& shown,
                                                            int top, int bottom, int tallest) {
    auto rowTop = [&](int index) { return set.textures[static_cast<size_t>(index)].browseY; };
    // A row starting above top - tallest ends above top.
    const auto first = std::lower_bound(shown.begin(), shown.end(), top - tallest,
                                        [&](int index, int y) { return rowTop(index) < y; });
    const auto last =
        std::upper_bound(first, shown.end(), bottom, [&](int y, int index) { return y < rowTop(index); });
    return {static_cast<size_t>(first - shown.begin()), static_cast<size_t>(last - shown.begin())};
}

} // namespace keldo
