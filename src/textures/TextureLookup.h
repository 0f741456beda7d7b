// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "geometry/TextureName.h"

#include <unordered_map>

namespace keldo {

class CTextureSet;
struct CTexture;

// The textures of many faces' names in one texture set, each distinct name searched once:
// faces of a level share few names. One lookup serves one pass over the level.
class TextureLookup {
public:
    explicit TextureLookup(const CTextureSet* set) : set_(set) {}

    // The set's texture of that name (ignoring case), null when the set has none or there is no set.
    const CTexture* Find(TextureName name);

private:
    const CTextureSet* set_;
    TextureName lastName_;
    const CTexture* lastTexture_ = nullptr;
    bool haveLast_ = false;
    std::unordered_map<const void*, const CTexture*> found_;
};

} // namespace keldo
