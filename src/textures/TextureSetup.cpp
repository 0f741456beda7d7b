#include "textures/TextureSetup.h"

#include "geometry/Saturate.h"

#include <cmath>
#include <numbers>

namespace keldo {

namespace {

struct BaseAxes {
    Vector3 normal, s, t, rotationAxis;
};

// Base-axis table in editor axes (Y up); the rotation axis is the normal, negated for rows 1, 3, 4.
const BaseAxes kBaseAxes[6] = {
    {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}, {0, 1, 0}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
    {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}, {1, 0, 0}},  {{-1, 0, 0}, {0, 0, 1}, {0, -1, 0}, {1, 0, 0}},
    {{0, 0, 1}, {1, 0, 0}, {0, -1, 0}, {0, 0, -1}}, {{0, 0, -1}, {1, 0, 0}, {0, -1, 0}, {0, 0, -1}},
};

} // namespace

void TextureSetup::SetAlignment(int xOffset, int yOffset, int rotationDegrees, double xs, double ys) {
    xOffset16 = (xOffset / 16) * 16;
    yOffset16 = (yOffset / 16) * 16;
    rotation = rotationDegrees % 360;
    xScale = xs;
    yScale = ys;
}

void TextureSetup::SetupAxes(const Vector3& p0, const Vector3& p1, const Vector3& p2) {
    Vector3 n = Cross(p1 - p0, p2 - p0);
    n = n / Length(n);
    normal = n;
    distance = -Dot(n, p0);

    int row = 0;
    double best = 0.0;
    for (int i = 0; i < 6; ++i) {
        const double d = Dot(kBaseAxes[i].normal, n);
        if (d > best) {
            best = d;
            row = i;
        }
    }
    const BaseAxes& base = kBaseAxes[row];
    origin = n * -distance;
    const Vector3 s1 = base.s * xScale;
    const Vector3 t1 = base.t * yScale;
    const int baseS = SaturateInt(65536.0 * Dot(origin, s1));
    const int baseT = SaturateInt(65536.0 * Dot(origin, t1));
    const double nn = Dot(n, base.normal);
    const Vector3 s2 = s1 - base.normal * (Dot(n, s1) / nn);
    const Vector3 t2 = t1 - base.normal * (Dot(n, t1) / nn);

    const double theta = rotation * std::numbers::pi / 180.0;
    const double c = std::cos(theta), s = std::sin(theta);
    const double ax = base.rotationAxis.x, ay = base.rotationAxis.y, az = base.rotationAxis.z;
    const double r[3][3] = {
        {c + (1 - c) * ax * ax, (1 - c) * ax * ay + az * s, (1 - c) * ax * az - ay * s},
        {(1 - c) * ax * ay - az * s, c + (1 - c) * ay * ay, (1 - c) * ay * az + ax * s},
        {(1 - c) * ax * az + ay * s, (1 - c) * ay * az - ax * s, c + (1 - c) * az * az},
    };
    auto rotate = [&r](const Vector3& v) {
        return Vector3{r[0][0] * v.x + r[0][1] * v.y + r[0][2] * v.z,
                       r[1][0] * v.x + r[1][1] * v.y + r[1][2] * v.z,
                       r[2][0] * v.x + r[2][1] * v.y + r[2][2] * v.z};
    };
    sAxis = rotate(s2);
    tAxis = rotate(t2);
    // Summed in double and saturated: two saturated terms must not overflow an int.
    sOffset = SaturateInt(double(baseS) + double(SaturateInt(xOffset16 * Length(sAxis) * 65536.0)));
    tOffset = SaturateInt(double(baseT) + double(SaturateInt(yOffset16 * Length(tAxis) * 65536.0)));
    frameStamp = -1;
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
