// SPDX-License-Identifier: GPL-2.0-or-later
#include "textures/TextureSetup.h"

#include "geometry/Saturate.h"
#include "textures/Texture.h"
#include "textures/TextureMapping.h"

#include <cmath>

namespace keldo {

namespace {

// The texel coordinate c in 16.16 fixed point, brought within one repeat of a texture side
// (the rasteriser wraps every texel coordinate anyway), so far planes keep their fractions.
int RepeatOffset(double c, int side) {
    if (side > 0)
        c = std::fmod(c, static_cast<double>(side));
    return SaturateInt(c * 65536.0);
}

} // namespace

void TextureSetup::SetupMapping(const FaceTexture& face, const Plane& plane) {
    frameStamp = -1;
    const double length = Length(plane.normal);
    Vector3 n{0, 1, 0}; // a polygon without a plane: any finite mapping will do
    origin = {};
    if (length > 0.0 && std::isfinite(length) && std::isfinite(plane.d)) {
        n = plane.normal / length;
        origin = n * (-plane.d / length);
    }
    const TexelMapping m = FaceTexelMapping(face, n);
    // The world steps of one texel in the plane: a step along sAxis changes s by 1 and t by 0,
    // a step along tAxis the other way round.
    const double det = Dot(Cross(m.sAxis, m.tAxis), n);
    sAxis = Cross(m.tAxis, n) / det;
    tAxis = Cross(n, m.sAxis) / det;
    sOffset = RepeatOffset(m.S(origin), texture ? texture->width : 0);
    tOffset = RepeatOffset(m.T(origin), texture ? texture->height : 0);
}

void TextureSetup::PrepareFrame(const Matrix4& view, double focalX, double focalY, long long frame) {
    if (frame == frameStamp)
        return;
    frameStamp = frame;
    Vector3 oc = origin;
    view.TransformPoint(oc);
    const Vector3 sc = view.TransformDirection(sAxis);
    const Vector3 tc = view.TransformDirection(tAxis);
    depth0 = SaturateInt(65536.0 * oc.z);
    depthS = SaturateInt(65536.0 * sc.z);
    depthT = SaturateInt(65536.0 * tc.z);
    const Vector3 a = Cross(oc, tc), b = Cross(oc, sc), cc = Cross(sc, tc);
    uBase = a.z;
    uPerX = a.x / focalX;
    uPerY = a.y / focalY;
    vBase = b.z;
    vPerX = b.x / focalX;
    vPerY = b.y / focalY;
    wBase = cc.z;
    wPerX = cc.x / focalX;
    wPerY = cc.y / focalY;
}

} // namespace keldo
