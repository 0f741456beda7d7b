// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

namespace keldo {

class CRenderContext;
struct LeakPath;
struct Vector3;
struct ViewState;

// Draws a level's leak path over whatever the view shows, in every view type: a bright line
// through its corners, clipped to the view (and, in the perspective views, to the near plane),
// a marker where the leak starts and one on the corner the cameras were moved to.
void DrawLeakPath(CRenderContext& view, const LeakPath& path);

// Moves a view's camera to the path's current corner: a plan view centres on it, a perspective
// view looks along the path (towards the next corner, or on from the last one) from a step
// behind the corner, so the corner is in view just ahead.
void ShowLeakPoint(ViewState& view, const LeakPath& path);

// Turns a perspective camera to look along direction (no roll); a zero direction changes nothing.
void AimCamera(CRenderContext& view, const Vector3& direction);

} // namespace keldo
