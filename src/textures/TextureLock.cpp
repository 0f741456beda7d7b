// SPDX-License-Identifier: GPL-2.0-or-later
#include "textures/TextureLock.h"

#include "textures/FaceAlignment.h"
#include "textures/TextureMapping.h"

#include <cmath>

namespace keldo {

Vector3 AffineMap::Apply(const Vector3& p) const {
    return {a[0][0] * p.x + a[0][1] * p.y + a[0][2] * p.z + b.x, a[1][0] * p.x + a[1][1] * p.y + a[1][2] * p.z + b.y,
            a[2][0] * p.x + a[2][1] * p.y + a[2][2] * p.z + b.z};
}

bool AffineMap::IsTranslation() const {
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (std::fabs(a[i][j] - (i == j ? 1.0 : 0.0)) > 1e-12)
                return false;
    return true;
}

AffineMap PlacementChange(const Matrix4& from, const Matrix4& to) {
    const auto& f = from.m;
    // The inverse of from's 3 x 3 part by cofactors.
    const double det = f[0][0] * (f[1][1] * f[2][2] - f[1][2] * f[2][1]) -
                       f[0][1] * (f[1][0] * f[2][2] - f[1][2] * f[2][0]) +
                       f[0][2] * (f[1][0] * f[2][1] - f[1][1] * f[2][0]);
    AffineMap map;
    if (!(std::fabs(det) > 1e-12) || !std::isfinite(det))
        return map;
    double inv[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            const int r0 = (j + 1) % 3, r1 = (j + 2) % 3, c0 = (i + 1) % 3, c1 = (i + 2) % 3;
            inv[i][j] = (f[r0][c0] * f[r1][c1] - f[r0][c1] * f[r1][c0]) / det;
        }
    // a = T I, b = t - a f_t, where T, t are to's parts and f_t from's translation.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            map.a[i][j] = 0;
            for (int k = 0; k < 3; ++k)
                map.a[i][j] += to.m[i][k] * inv[k][j];
        }
    const Vector3 ft{f[0][3], f[1][3], f[2][3]};
    const Vector3 moved{map.a[0][0] * ft.x + map.a[0][1] * ft.y + map.a[0][2] * ft.z,
                        map.a[1][0] * ft.x + map.a[1][1] * ft.y + map.a[1][2] * ft.z,
                        map.a[2][0] * ft.x + map.a[2][1] * ft.y + map.a[2][2] * ft.z};
    map.b = Vector3{to.m[0][3], to.m[1][3], to.m[2][3]} - moved;
    return map;
}

namespace {

// w with a^T w = v: the axis that maps moved points as v mapped the points before.
Vector3 PulledBack(const AffineMap& map, const Vector3& v) {
    const auto& a = map.a;
    // Solve a^T w = v by Cramer's rule on the transpose.
    const double m[3][3] = {{a[0][0], a[1][0], a[2][0]}, {a[0][1], a[1][1], a[2][1]}, {a[0][2], a[1][2], a[2][2]}};
    auto det3 = [](const double q[3][3]) {
        return q[0][0] * (q[1][1] * q[2][2] - q[1][2] * q[2][1]) - q[0][1] * (q[1][0] * q[2][2] - q[1][2] * q[2][0]) +
               q[0][2] * (q[1][0] * q[2][1] - q[1][1] * q[2][0]);
    };
    const double d = det3(m);
    if (!(std::fabs(d) > 1e-12))
        return v;
    const double rhs[3] = {v.x, v.y, v.z};
    double w[3];
    for (int c = 0; c < 3; ++c) {
        double q[3][3];
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                q[i][j] = j == c ? rhs[i] : m[i][j];
        w[c] = det3(q) / d;
    }
    return {w[0], w[1], w[2]};
}

double Scale(double s) {
    return s == 0.0 ? 1.0 : s;
}

} // namespace

FaceTexture LockedTexture(const FaceTexture& face, const CKeldoPoly& before, const AffineMap& map, bool valveAllowed) {
    const Vector3 normal = PolygonNormal(before);
    FaceTexture locked = face;
    if (map.IsTranslation() && !face.IsValve()) {
        // The standard axes follow the normal, which a move keeps: only the offsets shift.
        const TexelMapping m = FaceTexelMapping(face, normal);
        locked.xOffset -= Dot(map.b, m.sAxis);
        locked.yOffset -= Dot(map.b, m.tAxis);
        return locked;
    }
    if (face.IsValve() || valveAllowed) {
        FaceTexture valve = AsValve220(face, normal);
        // s' (a p + b) = s (p): the axes pulled back through a, the offsets less what b adds.
        valve.uAxis = PulledBack(map, valve.uAxis);
        valve.vAxis = PulledBack(map, valve.vAxis);
        valve.xOffset -= Dot(map.b, valve.uAxis) / Scale(valve.xScale);
        valve.yOffset -= Dot(map.b, valve.vAxis) / Scale(valve.yScale);
        return valve;
    }
    // The standard form cannot follow a turn in general: the first vertex keeps its texels.
    if (before.vertexCount < 1)
        return locked;
    CKeldoPoly after = before;
    for (int i = 0; i < after.vertexCount; ++i)
        after.vertices[i] = map.Apply(before.vertices[i]);
    const Vector3 p0 = before.vertices[0], p1 = after.vertices[0];
    const TexelMapping was = FaceTexelMapping(face, normal);
    locked.xOffset = locked.yOffset = 0;
    const TexelMapping now = FaceTexelMapping(locked, PolygonNormal(after));
    locked.xOffset = was.S(p0) - now.S(p1);
    locked.yOffset = was.T(p0) - now.T(p1);
    return locked;
}

} // namespace keldo
