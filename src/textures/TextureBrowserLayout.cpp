#include "textures/TextureBrowserLayout.h"

#include "textures/Texture.h"

#include <algorithm>

namespace keldo {

Size TextureBrowserLayout::Layout(CTextureSet& set, int clientWidth) {
    int x = 0, y = 0, rowHeight = 0, maxWidth = 0;
    for (CTexture& t : set.textures) {
        t.browseX = x;
        t.browseY = y;
        rowHeight = std::max(rowHeight, t.height);
        x += t.width + kGap;
        // The texture that overflows closes its row, so it may reach past the right edge.
        if (x > clientWidth) {
            maxWidth = std::max(maxWidth, x);
            x = 0;
            y += rowHeight + kGap;
            rowHeight = 0;
        }
    }
    maxWidth = std::max(maxWidth, x);
    const int totalHeight = x < 1 ? y : y + rowHeight + kGap;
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

} // namespace keldo
