// SPDX-License-Identifier: GPL-2.0-or-later
#include "geometry/Matrix4.h"

#include "geometry/Angle.h"

#include <cmath>

namespace keldo {

// Builds affine transforms by multiplying elementary matrices onto the left of the current one,
// and applies the result to points and directions. Each elementary method sets a few entries of a
// fresh identity and hands it to PreMultiply, the one place where products are formed. These steps
// leave the bottom row at 0 0 0 1, so the transforms can skip it.
void Matrix4::SetIdentity() {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            m[r][c] = r == c ? 1.0 : 0.0;
}

void Matrix4::PreMultiply(const Matrix4& n) {
    const Matrix4 left = n; // copies first: n may alias *this
    const Matrix4 right = *this;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            // Summed in long double and rounded to double once per entry, which limits error over
            // long chains where that type is wider.
            long double sum = 0.0L;
            for (int k = 0; k < 4; ++k)
                sum += static_cast<long double>(left.m[r][k]) * static_cast<long double>(right.m[k][c]);
            m[r][c] = static_cast<double>(sum);
        }
    }
}

// A quarter turn, 2048 units, takes +x to +z, up to rounding.
void Matrix4::RotateY(double a) {
    const double t = AngleToRadians(a), c = std::cos(t), s = std::sin(t);
    Matrix4 r;
    r.m[0][0] = c;
    r.m[0][2] = -s;
    r.m[2][0] = s;
    r.m[2][2] = c;
    PreMultiply(r);
}

// A quarter turn takes +y to -z.
void Matrix4::RotateX(double a) {
    const double t = AngleToRadians(a), c = std::cos(t), s = std::sin(t);
    Matrix4 r;
    r.m[1][1] = c;
    r.m[1][2] = s;
    r.m[2][1] = -s;
    r.m[2][2] = c;
    PreMultiply(r);
}

// A quarter turn takes +x to -y.
void Matrix4::RotateZ(double a) {
    const double t = AngleToRadians(a), c = std::cos(t), s = std::sin(t);
    Matrix4 r;
    r.m[0][0] = c;
    r.m[0][1] = s;
    r.m[1][0] = -s;
    r.m[1][1] = c;
    PreMultiply(r);
}

void Matrix4::Rotate(double ry, double rx, double rz) {
    RotateY(ry);
    RotateX(rx);
    RotateZ(rz);
}

void Matrix4::Scale(double sx, double sy, double sz) {
    Matrix4 s;
    s.m[0][0] = sx;
    s.m[1][1] = sy;
    s.m[2][2] = sz;
    PreMultiply(s);
}

// Scale by 2 and then Translate by 3 takes x = 1 to 5; the opposite order gives 8.
void Matrix4::Translate(double tx, double ty, double tz) {
    Matrix4 t;
    t.m[0][3] = tx;
    t.m[1][3] = ty;
    t.m[2][3] = tz;
    PreMultiply(t);
}

void Matrix4::Shear(double a, double b, double c) {
    Matrix4 s;
    s.m[0][2] = a;
    s.m[1][2] = b;
    s.m[2][1] = c;
    PreMultiply(s);
}

Vector3& Matrix4::TransformPoint(Vector3& p) const {
    // The old coordinates are kept because p is overwritten in place and each row needs all three.
    const double x = p.x, y = p.y, z = p.z;
    p.x = m[0][0] * x + m[0][1] * y + m[0][2] * z + m[0][3];
    p.y = m[1][0] * x + m[1][1] * y + m[1][2] * z + m[1][3];
    p.z = m[2][0] * x + m[2][1] * y + m[2][2] * z + m[2][3];
    return p;
}

Vector3 Matrix4::TransformDirection(const Vector3& v) const {
    return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
            m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
}

// Negative when the matrix mirrors, as Scale(-1, 1, 1) gives -1; zero when it flattens space.
double Matrix4::Determinant3() const {
    return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
           m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
           m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

// Exact comparison without tolerance: matrices differing only by rounding are unequal, and a NaN
// entry makes a matrix unequal even to itself.
bool Matrix4::operator==(const Matrix4& o) const {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (m[r][c] != o.m[r][c])
                return false;
    return true;
}

} // namespace keldo
