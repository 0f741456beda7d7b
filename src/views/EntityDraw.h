#pragma once

#include "platform/Colour.h"

namespace keldo {

class CEntity;
class CRenderContext;

// The marker of a point entity: a diagonal cross, 2 pixels wide, as wide as 8 world units along
// the view's horizontal axis; nothing for entities without an origin, hidden ones, or when the
// origin's pixel is not visible.
void DrawEntity(CRenderContext& view, const CEntity& entity, Colour colour);

} // namespace keldo
