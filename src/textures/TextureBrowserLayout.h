// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "platform/Geometry2D.h"

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace keldo {

class CTextureSet;

// Which textures the browser shows: those whose name holds the filter text (ignoring case),
// and with usedOnly only the names the level uses.
struct TextureFilter {
    std::string text;
    bool usedOnly = false;
    std::unordered_set<std::string> used; // names in lower case (LowerCase)

    // The indices into the set of the textures shown, in set order.
    std::vector<int> Shown(const CTextureSet& set) const;
};

// Where the texture browser puts each texture: packed in rows of the client width with a
// 16-pixel gap after every texture, and the scroll size that holds them all. The browser
// lays out only the textures its filter shows, each row followed by a band for the labels.
class TextureBrowserLayout {
public:
    static constexpr int kGap = 16;

    // Places every texture of the set (writing browseX, browseY) for a client width;
    // answers the total scroll size.
    static Size Layout(CTextureSet& set, int clientWidth);
    // The same for the textures `shown` (indices into the set, in order), each row taller by
    // labelHeight under its textures.
    static Size Layout(CTextureSet& set, const std::vector<int>& shown, int clientWidth, int labelHeight);

    // The index of the texture strictly inside whose rectangle the logical point lies
    // (edge pixels and gaps hit nothing), or -1.
    static int HitTest(const CTextureSet& set, const Point& logical);
    // The same among the textures shown; answers an index into the set.
    static int HitTest(const CTextureSet& set, const std::vector<int>& shown, const Point& logical);

    // The positions in `shown` of the textures whose rectangle with its label band (the
    // height of its row is not known, so rowHeight + labelHeight at most) meets the rows from
    // top to bottom: a range found by bisection, rows being laid out downwards.
    static std::pair<size_t, size_t> RowsBetween(const CTextureSet& set, const std::vector<int>& shown, int top,
                                                 int bottom, int tallest);
};

} // namespace keldo
