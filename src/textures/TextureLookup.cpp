// SPDX-License-Identifier: GPL-2.0-or-later
#include "textures/TextureLookup.h"

#include "textures/Texture.h"

namespace keldo {

// Remembers answers, null included, so the set must keep its textures while the lookup is used; a
// run of one name skips the map.
const CTexture* TextureLookup::Find(TextureName name) {
    if (!set_)
        return nullptr;
    if (haveLast_ && name == lastName_)
        return lastTexture_;
    auto it = found_.find(name.identity());
    if (it == found_.end())
        it = found_.emplace(name.identity(), set_->FindTexture(name.str())).first;
    lastName_ = name;
    lastTexture_ = it->second;
    haveLast_ = true;
    return lastTexture_;
}

} // namespace keldo
