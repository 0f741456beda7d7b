// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "definitions/ClassLook.h"
#include "platform/Colour.h"

namespace keldo {

class CEntity;
class CRenderContext;
class SolidTree;

// How one point entity is drawn: in the look of its class (box and colour), with a pen of
// penWidth pixels; in the filled perspective views the world (occluder) hides what lies behind
// it. A null occluder hides nothing.
struct EntityStyle {
    PointEntityLook look;
    int penWidth = 1;
    const SolidTree* occluder = nullptr;
};

// The plan views zoomed in this far (pixels per unit) name each entity's class under its box.
inline constexpr double kEntityNameZoom = 0.5;

// A point entity: the box of its class about its origin and a small cross at the origin, and in
// the plan views its class name when zoomed in. Nothing for entities without an origin, hidden
// ones, or ones wholly outside the view.
void DrawEntity(CRenderContext& view, const CEntity& entity, const EntityStyle& style);

} // namespace keldo
