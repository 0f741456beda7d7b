// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "views/EditingView.h"
#include "views/RenderContext.h"

namespace keldo {

// The camera tool's moves on a view's render context.
struct RenderCamera final : CameraControl {
    explicit RenderCamera(CRenderContext& r) : renderer(r) {}
    CRenderContext& renderer;
    void TurnCamera(double a, double b, double c) override { renderer.TurnCamera(a, b, c); }
    void MoveCamera(double a, double b, double c) override { renderer.MoveCamera(a, b, c); }
    void PanCamera(double a, double b, double c) override { renderer.PanCamera(a, b, c); }
    void ShiftEye(double x, double y, double z) override { renderer.eye += Vector3{x, y, z}; }
};

} // namespace keldo
