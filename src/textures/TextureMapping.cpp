// SPDX-License-Identifier: GPL-2.0-or-later
#include "textures/TextureMapping.h"

#include <cmath>
#include <numbers>

namespace keldo {

namespace {

// The compiler's base-axis table in editor axes (Y up; Quake's (x, y, z) is the editor's
// (x, z, y)): a plane's normal, its s and t directions, and the components the rotation turns.
struct AxialPlane {
    Vector3 normal, s, t;
    int sComponent, tComponent;
};

const AxialPlane kAxialPlanes[6] = {
    {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}, 0, 2},  // floor
    {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}, 0, 2}, // ceiling
    {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}, 2, 1},  // west wall
    {{-1, 0, 0}, {0, 0, 1}, {0, -1, 0}, 2, 1}, // east wall
    {{0, 0, 1}, {1, 0, 0}, {0, -1, 0}, 0, 1},  // south wall
    {{0, 0, -1}, {1, 0, 0}, {0, -1, 0}, 0, 1}, // north wall
};

const AxialPlane& NearestAxialPlane(const Vector3& normal) {
    int best = 0;
    double bestDot = 0.0;
    for (int i = 0; i < 6; ++i) {
        const double d = Dot(kAxialPlanes[i].normal, normal);
        if (d > bestDot) {
            bestDot = d;
            best = i;
        }
    }
    return kAxialPlanes[best];
}

double& Component(Vector3& v, int i) {
    return i == 0 ? v.x : i == 1 ? v.y : v.z;
}

// Turns v within the axial plane: its s component and t component rotate by the angle.
Vector3 Turned(Vector3 v, const AxialPlane& plane, double c, double s) {
    double& a = Component(v, plane.sComponent);
    double& b = Component(v, plane.tComponent);
    const double na = c * a - s * b;
    const double nb = s * a + c * b;
    a = na;
    b = nb;
    return v;
}

double Scale(double s) {
    return s == 0.0 ? 1.0 : s;
}

bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool Finite(const TexelMapping& m) {
    return Finite(m.sAxis) && Finite(m.tAxis) && std::isfinite(m.sOffset) && std::isfinite(m.tOffset);
}

// Whether the axes give every point of the plane its own texel: their cross product must not
// lie in the plane (nor vanish).
bool MapsThePlane(const TexelMapping& m, const Vector3& normal) {
    const double area = Length(m.sAxis) * Length(m.tAxis);
    const double det = Dot(Cross(m.sAxis, m.tAxis), normal);
    return std::isfinite(det) && area > 0.0 && std::fabs(det) > 1e-6 * area;
}

// The turned axial directions before the scales divide them.
void StandardAxes(const FaceTexture& face, const Vector3& normal, Vector3& s, Vector3& t) {
    const AxialPlane& plane = NearestAxialPlane(normal);
    const double angle = face.rotation / 180.0 * std::numbers::pi;
    const double c = std::cos(angle), sn = std::sin(angle);
    s = Turned(plane.s, plane, c, sn);
    t = Turned(plane.t, plane, c, sn);
}

TexelMapping Standard(const FaceTexture& face, const Vector3& normal) {
    TexelMapping m;
    StandardAxes(face, normal, m.sAxis, m.tAxis);
    m.sAxis = m.sAxis / Scale(face.xScale);
    m.tAxis = m.tAxis / Scale(face.yScale);
    m.sOffset = face.xOffset;
    m.tOffset = face.yOffset;
    return m;
}

TexelMapping Valve(const FaceTexture& face) {
    TexelMapping m;
    m.sAxis = face.uAxis / Scale(face.xScale);
    m.tAxis = face.vAxis / Scale(face.yScale);
    m.sOffset = face.xOffset;
    m.tOffset = face.yOffset;
    return m;
}

} // namespace

bool ValveAxesMapTheFace(const FaceTexture& face, const Vector3& normal) {
    if (!face.IsValve())
        return true;
    const TexelMapping m = Valve(face);
    return Finite(m) && MapsThePlane(m, normal);
}

TexelMapping FaceTexelMapping(const FaceTexture& face, const Vector3& normal) {
    if (face.IsValve() && ValveAxesMapTheFace(face, normal))
        return Valve(face);
    TexelMapping m = Standard(face, normal);
    if (Finite(m) && MapsThePlane(m, normal))
        return m;
    return Standard(FaceTexture{}, Finite(normal) ? normal : Vector3{0, 1, 0});
}

FaceTexture AsValve220(const FaceTexture& face, const Vector3& normal) {
    if (face.IsValve())
        return face;
    FaceTexture valve = face;
    valve.form = TextureForm::Valve220;
    StandardAxes(face, normal, valve.uAxis, valve.vAxis);
    if (!Finite(valve.uAxis) || !Finite(valve.vAxis))
        StandardAxes(FaceTexture{}, Finite(normal) ? normal : Vector3{0, 1, 0}, valve.uAxis, valve.vAxis);
    return valve;
}

} // namespace keldo
