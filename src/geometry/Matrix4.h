// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "geometry/Vector3.h"

namespace keldo {

// A 4x4 affine matrix, row-major, acting on column vectors (translation in column 3).
// Every elementary transform pre-multiplies, so a sequence of calls transforms points
// in the order the calls are made. Angles are in units of 1/8192 turn.
class Matrix4 {
public:
    double m[4][4];

    Matrix4() { SetIdentity(); }

    void SetIdentity();
    // The matrix becomes n x (old matrix); n may be this matrix itself.
    void PreMultiply(const Matrix4& n);
    void RotateY(double a);
    void RotateX(double a);
    void RotateZ(double a);
    // RotateY(ry), then RotateX(rx), then RotateZ(rz).
    void Rotate(double ry, double rx, double rz);
    void Scale(double sx, double sy, double sz);
    void Translate(double tx, double ty, double tz);
    // x' = x + a z, y' = y + b z, z' = c y + z.
    void Shear(double a, double b, double c);
    // p becomes M p using the top three rows only (no division by w).
    Vector3& TransformPoint(Vector3& p) const;
    // The rotation/scale part only (no translation).
    Vector3 TransformDirection(const Vector3& v) const;
    double Determinant3() const;

    bool operator==(const Matrix4& o) const;
};

} // namespace keldo
