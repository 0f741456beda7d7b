// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "geometry/Vector3.h"

#include <optional>

namespace keldo {

class CKELDODoc;
class CRenderContext;

// The game's eye height above a player's origin.
inline constexpr double kPlayerViewHeight = 22.0;

// Where a player comes into the level: the first info_player_start, or without one the first
// info_player_deathmatch, info_player_coop or info_teleport_destination. The eye is the view
// height above its origin, looking along its "angle" (degrees about Quake's vertical, 0 along
// +X), in the editor's axes.
struct StartView {
    Vector3 eye;
    Vector3 direction;
    int entity = -1;
};
std::optional<StartView> FindPlayerStart(const CKELDODoc& doc);

// The box around every placed brush and every point entity; nothing for an empty level.
struct LevelBox {
    Vector3 lo, hi;
};
std::optional<LevelBox> LevelBounds(CKELDODoc& doc);

// A perspective camera at the level's player start; without one, looking at the whole level
// from outside it, above and to one corner. Answers false (the camera unchanged) for a level
// with neither.
bool PlaceAtPlayerStart(CRenderContext& camera, CKELDODoc& doc);
// A perspective camera looking at the box from outside, far enough back to take it in.
void LookAtBox(CRenderContext& camera, const LevelBox& box);

// The box of the current selection: the current entity (its brushes, or a small box about its
// origin) when the entity tool is in use or no brush is placed, else the current brush.
std::optional<LevelBox> SelectionBox(CKELDODoc& doc);
// Centres a camera on the box: a plan view's centre moves to it; a perspective view keeps
// its direction and steps back from the box's centre until the box is in view.
void CentreOn(CRenderContext& camera, bool perspective, const LevelBox& box);

} // namespace keldo
