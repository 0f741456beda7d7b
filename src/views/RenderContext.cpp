// SPDX-License-Identifier: GPL-2.0-or-later
#include "views/RenderContext.h"

#include "document/CommandIds.h"
#include "views/Fixed.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace keldo {

// Holds a view's camera moves and the mappings between world and screen. SetViewport derives the
// centre and focal lengths the projections use, and drawType picks the mapping. The plan views
// work straight from eye and drawZoom, while PerspectivePoint and ClipAndProject go through
// viewMatrix, which has to be rebuilt by ComputeViewMatrix after the camera moves.
const char* FrameTitle(int viewType) {
    switch (viewType) {
    case cmd::kView3dWireframe:
        return "-3D Wireframe-";
    case cmd::kViewSolid:
        return "-Solid Gons-";
    case cmd::kViewTop:
        return "-Top View-";
    case cmd::kViewSide:
        return "-Side View-";
    case cmd::kViewFront:
        return "-Front View-";
    case cmd::kViewTexture:
        return "-Texture View-";
    default:
        return "";
    }
}

bool IsPerspectiveView(int viewType) {
    return viewType == cmd::kView3dWireframe || viewType == cmd::kViewSolid || viewType == cmd::kViewTexture;
}

CRenderContext::CRenderContext() = default;

// The camera moves below change eye and the angles but leave viewMatrix as it was, so this must
// run before the next perspective projection.
void CRenderContext::ComputeViewMatrix() {
    viewMatrix.SetIdentity();
    viewMatrix.Translate(-eye.x, -eye.y, -eye.z);
    viewMatrix.Rotate(-yaw, -pitch, -roll);
}

void CRenderContext::PixelRay(int sx, int sy, Vector3& from, Vector3& dir) const {
    // The camera's turn alone, as ComputeViewMatrix makes it; its transpose turns a camera
    // direction back into the world.
    Matrix4 turn;
    turn.Rotate(-yaw, -pitch, -roll);
    // A view less than two pixels wide has zero focal lengths; the substitutes avoid a division by
    // zero and keep focalY negative.
    const double fx = focalX != 0 ? focalX : 1, fy = focalY != 0 ? focalY : -1;
    const double c[3] = {(sx - centreX) / fx, (sy - centreY) / fy, 1.0};
    double w[3];
    for (int i = 0; i < 3; ++i)
        w[i] = turn.m[0][i] * c[0] + turn.m[1][i] * c[1] + turn.m[2][i] * c[2];
    dir = Vector3{w[0], w[1], w[2]};
    // The camera direction has depth 1 and a rotation keeps its length, so the length here is
    // never zero.
    dir = dir * (1.0 / Length(dir));
    from = eye;
}

std::array<double, 2> CRenderContext::PerspectivePoint(const Vector3& p) const {
    Vector3 q = p;
    viewMatrix.TransformPoint(q);
    if (q.z > 0)
        return {centreX + focalX * q.x / q.z, centreY + focalY * q.y / q.z};
    return {-32.0, -32.0};
}

Point CRenderContext::ProjectPoint(const Vector3& p) const {
    switch (drawType) {
    case cmd::kViewTop:
        // Screen y grows downwards, so the vertical coordinate is subtracted from the eye's: at
        // zoom 0.1 a point 640 units further along z lies 64 pixels higher.
        return {OffsetPixel((p.x - eye.x) * drawZoom, centreX),
                OffsetPixel((eye.z - p.z) * drawZoom, centreY)};
    case cmd::kViewSide:
        return {OffsetPixel((p.z - eye.z) * drawZoom, centreX),
                OffsetPixel((eye.y - p.y) * drawZoom, centreY)};
    case cmd::kViewFront:
        return {OffsetPixel((p.x - eye.x) * drawZoom, centreX),
                OffsetPixel((eye.y - p.y) * drawZoom, centreY)};
    default: {
        const auto s = PerspectivePoint(p);
        return {SaturateInt(s[0]), SaturateInt(s[1])};
    }
    }
}

// Inverts the plan cases of ProjectPoint, so both must change together. drawZoom must not be zero.
// Perspective types get no position here; PixelRay serves them.
Vector3 CRenderContext::ScreenToWorld(int sx, int sy) const {
    Vector3 r;
    switch (drawType) {
    case cmd::kViewTop:
        r.x = (sx - centreX) / drawZoom + eye.x;
        r.z = eye.z - (sy - centreY) / drawZoom;
        break;
    case cmd::kViewSide:
        r.z = (sx - centreX) / drawZoom + eye.z;
        r.y = eye.y - (sy - centreY) / drawZoom;
        break;
    case cmd::kViewFront:
        r.x = (sx - centreX) / drawZoom + eye.x;
        r.y = eye.y - (sy - centreY) / drawZoom;
        break;
    default:
        break;
    }
    return r;
}

// Walks the vertices in order, projecting those in front and replacing each nearer one by its
// edges' crossings with the near plane. A polygon wholly nearer than the plane comes back with
// vertexCount 0.
ScreenPolygon CRenderContext::ClipAndProject(const CKeldoPoly& poly) const {
    ScreenPolygon out;
    const int n = std::clamp(poly.vertexCount, 0, kMaxPolyVertices);
    struct CameraPoint {
        double x, y, z;
    } cam[kMaxPolyVertices]; // uninitialised: only the first n are written and read
    const auto& m = viewMatrix.m;
    for (int i = 0; i < n; ++i) {
        const Vector3& p = poly.vertices[i];
        cam[i] = {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3],
                  m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3],
                  m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3]};
    }
    auto append = [&out](double x, double y, double z) {
        if (out.vertexCount < ScreenPolygon::kCapacity)
            out.vertices[out.vertexCount++] = {x, y, z};
    };
    for (int i = 0; i < n; ++i) {
        const CameraPoint& v = cam[i];
        if (v.z >= NEAR_DEPTH) {
            append(centreX + focalX * v.x / v.z, centreY + focalY * v.y / v.z, v.z);
            continue;
        }
        // A vertex nearer than the plane gives the crossings of its edges to neighbours in front.
        const CameraPoint* neighbours[2] = {&cam[i > 0 ? i - 1 : n - 1], &cam[i + 1 < n ? i + 1 : 0]};
        for (const CameraPoint* nb : neighbours) {
            if (nb->z < NEAR_DEPTH)
                continue;
            // The neighbour is at or beyond the plane and v is nearer, so the divisor is positive
            // and t lies above 0 and at most 1. From depth 0 to depth 64, t is 16 / 64 = 0.25.
            const double t = (NEAR_DEPTH - v.z) / (nb->z - v.z);
            const double ix = v.x + (nb->x - v.x) * t;
            const double iy = v.y + (nb->y - v.y) * t;
            // 0.0625 is 1 / NEAR_DEPTH, the perspective division at the plane, and must change
            // with that constant.
            append(centreX + ix * focalX * 0.0625, centreY + iy * focalY * 0.0625, NEAR_DEPTH);
        }
    }
    return out;
}

void CRenderContext::SetViewport(int left, int right, int top, int bottom, const PaletteEntry* entries) {
    // Rounds the right edge up to a multiple of 4: 638 becomes 640.
    viewRight = (right + 3) / 4 * 4;
    viewLeft = left;
    viewTop = top;
    viewBottom = bottom;
    width = std::max(0, viewRight - viewLeft);
    height = std::max(0, viewBottom - viewTop);
    centreX = viewLeft + width / 2;
    centreY = viewTop + height / 2;
    // The cosine and sine of 45 degrees cancel, so the focal length is half the width, a
    // horizontal field of 90 degrees: 640 pixels give about 320. focalY has the same size, for
    // equal scale both ways, and is negative because screen y grows downwards.
    focalX = (width / 2) * std::cos(std::numbers::pi / 4) / std::sin(std::numbers::pi / 4);
    focalY = -focalX;
    // The palette is built once; after that succeeds, entries is ignored on later calls.
    if (!paletteReady && !SetUpPalette(entries))
        return;
    if (width == 0 || height == 0)
        return;
    CreateFrameImage();
}

void CRenderContext::TurnCamera(double a, double b, double c) {
    yaw += a;
    // 4096 units are half a turn, so the limits are straight up and straight down. Yaw and roll
    // may grow without wrapping.
    pitch = std::clamp(pitch + b, -2048.0, 2048.0);
    roll += c;
}

// c moves along the heading, a at a right angle to it and b vertically. Pitch plays no part, so
// looking up or down does not change the height. At yaw 0, c = 1 adds 4 to z and a = 1 takes 4
// from x.
void CRenderContext::MoveCamera(double a, double b, double c) {
    const double y1 = yaw * std::numbers::pi / 4096.0;
    eye.x -= 4 * c * std::sin(y1);
    eye.z += 4 * c * std::cos(y1);
    eye.y += 4 * b;
    const double y2 = (yaw + 2048.0) * std::numbers::pi / 4096.0;
    eye.x -= 4 * a * std::sin(y2);
    eye.z += 4 * a * std::cos(y2);
}

// Moves along the world axes whatever the yaw, unlike MoveCamera, and by 2 units a step instead of
// 4.
void CRenderContext::PanCamera(double a, double b, double c) {
    eye.x += 2 * a;
    eye.y += 2 * b;
    eye.z += 2 * c;
}

} // namespace keldo
