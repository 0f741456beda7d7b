#pragma once

#include "platform/Geometry2D.h"

#include <vector>

namespace keldo {

class CTextureSet;

// Where the texture browser puts each texture: packed in rows of the client width with a
// 16-pixel gap after every texture, and the scroll size that holds them all.
class TextureBrowserLayout {
public:
    static constexpr int kGap = 16;

    // Places every texture of the set (writing browseX, browseY) for a client width;
    // answers the total scroll size.
    static Size Layout(CTextureSet& set, int clientWidth);

    // The index of the texture strictly inside whose rectangle the logical point lies
    // (edge pixels and gaps hit nothing), or -1.
    static int HitTest(const CTextureSet& set, const Point& logical);
};

} // namespace keldo
