// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "views/RenderContext.h"

#include <cstdint>
#include <vector>

namespace keldo {

class CConstructiveBsp;

// A frozen, straightforward copy of the world rasteriser: the front-to-back walk over the tree
// itself, the scan of every polygon, the span buffer of merged covered runs and the span
// drawing, with nothing cached between frames. Faster versions of CRenderContext::RenderWorld
// must give exactly its bytes. It reads the camera, viewport and shading table of rc and
// leaves rc and the world untouched.
std::vector<uint8_t> ReferenceRender(const CConstructiveBsp& world, const CRenderContext& rc, bool textured);

} // namespace keldo
