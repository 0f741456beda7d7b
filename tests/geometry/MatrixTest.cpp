// SPDX-License-Identifier: GPL-2.0-or-later
#include "geometry/Matrix4.h"

#include <gtest/gtest.h>

namespace keldo {
namespace {

void ExpectNear(const Vector3& a, const Vector3& b, double tol = 1e-9) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

Vector3 Apply(const Matrix4& m, Vector3 p) {
    return m.TransformPoint(p);
}

// Angles count 8192 to a full turn, so 2048 is 90 degrees. The cases fix the direction too: about
// Y, +x goes to +z; about X, +y goes to -z; about Z, +x goes to -y.
TEST(Matrix4, QuarterTurnsFollowTheirAxes) {
    struct Case {
        void (Matrix4::*rotate)(double);
        Vector3 in, out;
    } cases[] = {
        {&Matrix4::RotateY, {1, 0, 0}, {0, 0, 1}},
        {&Matrix4::RotateX, {0, 1, 0}, {0, 0, -1}},
        {&Matrix4::RotateZ, {1, 0, 0}, {0, -1, 0}},
    };
    for (const Case& c : cases) {
        Matrix4 m;
        (m.*c.rotate)(2048);
        ExpectNear(Apply(m, c.in), c.out);
    }
}

// Three different angles, none of them zero, make a wrong order give a different point.
TEST(Matrix4, RotateAppliesYThenXThenZ) {
    Matrix4 combined;
    combined.Rotate(700, 1300, -450);
    Matrix4 ry, rx, rz;
    ry.RotateY(700);
    rx.RotateX(1300);
    rz.RotateZ(-450);
    const Vector3 p{3, -2, 5};
    ExpectNear(Apply(combined, p), Apply(rz, Apply(rx, Apply(ry, p))));
}

TEST(Matrix4, FullTurnIsIdentityAndNegativeAnglesWrap) {
    Matrix4 full;
    full.RotateY(8192);
    ExpectNear(Apply(full, {1, 2, 3}), {1, 2, 3});
    Matrix4 a, b;
    a.RotateX(-2048);
    // -2048 + 8192 = 6144, the same turn.
    b.RotateX(6144);
    ExpectNear(Apply(a, {0, 1, 1}), Apply(b, {0, 1, 1}));
}

// The third argument adds z to y, here 2 + 1 * 3 = 5, and the first adds z to x, 0 + 1 * 3 = 3.
TEST(Matrix4, ShearCouplesZIntoXAndYIntoZ) {
    Matrix4 s1;
    s1.Shear(0, 0, 1);
    ExpectNear(Apply(s1, {0, 2, 3}), {0, 2, 5});
    Matrix4 s2;
    s2.Shear(1, 0, 0);
    ExpectNear(Apply(s2, {0, 0, 3}), {3, 0, 3});
}

TEST(Matrix4, NeutralTransformsChangeNothing) {
    Matrix4 m;
    m.Rotate(123, 456, 789);
    m.Translate(1, 2, 3);
    const Matrix4 before = m;
    m.Scale(1, 1, 1);
    m.Translate(0, 0, 0);
    m.Shear(0, 0, 0);
    m.Rotate(0, 0, 0);
    // Compared without a tolerance: a neutral call may not leave even a rounding error.
    EXPECT_EQ(m, before);
}

TEST(Matrix4, CallOrderIsApplicationOrder) {
    // Shear, scale, rotate, translate: shear acts first, translation last.
    Matrix4 m;
    m.Scale(2, 1, 1);
    m.RotateY(2048);
    m.Translate(10, 0, 0);
    // Traced: (1, 0, 0) scales to (2, 0, 0), turns to (0, 0, 2) and moves to (10, 0, 2).
    ExpectNear(Apply(m, {1, 0, 0}), {10, 0, 2});
}

TEST(Matrix4, PreMultiplyBySelfSquares) {
    Matrix4 m;
    m.RotateZ(1000);
    m.Translate(3, 4, 5);
    m.Scale(2, 3, 0.5);
    Matrix4 expected;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            double sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += m.m[r][k] * m.m[k][c];
            expected.m[r][c] = sum;
        }
    // The argument is the matrix being changed, so a product written in place would read entries
    // already overwritten. That is why the expected one is worked out beforehand.
    m.PreMultiply(m);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(m.m[r][c], expected.m[r][c], 1e-12);
}

TEST(Matrix4, TransformPointIgnoresBottomRow) {
    Matrix4 m;
    m.m[3][0] = 7;
    m.m[3][3] = 42;
    // The last column holds the translation, so x becomes 1 + 1 = 2, while the 7 and 42 in the
    // bottom row must have no effect.
    m.m[0][3] = 1;
    ExpectNear(Apply(m, {1, 1, 1}), {2, 1, 1});
}

} // namespace
} // namespace keldo
