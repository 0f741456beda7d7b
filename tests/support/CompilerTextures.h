// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// The game compiler's texture mapping, written out in Quake's own axes (z up) from its rules,
// for tests to hold the editor's mapping against: the nearest of six axial planes (floor,
// ceiling, west, east, south, north; the earlier on a tie), its s and t directions turned by
// the rotation in their two components, divided by the scales, plus the offsets; a Valve 220
// face's axes divided by its scales, plus its offsets. (A scale of 0 counts as 1, as the
// compiler reads one in the standard form.)

#include <array>
#include <cmath>
#include <numbers>

namespace keldo::test {

using QVec = std::array<double, 3>; // a vector in Quake's axes

inline double QDot(const QVec& a, const QVec& b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

struct CompilerTexinfo {
    QVec vecs[2];
    double shift[2];
    double S(const QVec& p) const { return QDot(p, vecs[0]) + shift[0]; }
    double T(const QVec& p) const { return QDot(p, vecs[1]) + shift[1]; }
};

inline CompilerTexinfo QuakeEdTexinfo(const QVec& normal, double xoff, double yoff, double rotate, double xs,
                                      double ys) {
    const QVec base[18] = {{0, 0, 1}, {1, 0, 0}, {0, -1, 0}, {0, 0, -1}, {1, 0, 0}, {0, -1, 0},
                           {1, 0, 0}, {0, 1, 0}, {0, 0, -1}, {-1, 0, 0}, {0, 1, 0}, {0, 0, -1},
                           {0, 1, 0}, {1, 0, 0}, {0, 0, -1}, {0, -1, 0}, {1, 0, 0}, {0, 0, -1}};
    int bestAxis = 0;
    double best = 0;
    for (int i = 0; i < 6; ++i) {
        const double d = QDot(normal, base[i * 3]);
        if (d > best) {
            best = d;
            bestAxis = i;
        }
    }
    QVec vecs[2] = {base[bestAxis * 3 + 1], base[bestAxis * 3 + 2]};
    const double ang = rotate / 180.0 * std::numbers::pi;
    const double sinv = std::sin(ang), cosv = std::cos(ang);
    const int sv = vecs[0][0] != 0 ? 0 : vecs[0][1] != 0 ? 1 : 2;
    const int tv = vecs[1][0] != 0 ? 0 : vecs[1][1] != 0 ? 1 : 2;
    for (QVec& v : vecs) {
        const double ns = cosv * v[sv] - sinv * v[tv];
        const double nt = sinv * v[sv] + cosv * v[tv];
        v[sv] = ns;
        v[tv] = nt;
    }
    const double scale[2] = {xs != 0 ? xs : 1, ys != 0 ? ys : 1};
    CompilerTexinfo tx;
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 3; ++j)
            tx.vecs[i][j] = vecs[i][j] / scale[i];
    tx.shift[0] = xoff;
    tx.shift[1] = yoff;
    return tx;
}

inline CompilerTexinfo Valve220Texinfo(const QVec& u, double uoff, const QVec& v, double voff, double xs,
                                       double ys) {
    CompilerTexinfo tx;
    for (int j = 0; j < 3; ++j) {
        tx.vecs[0][j] = u[j] / (xs != 0 ? xs : 1);
        tx.vecs[1][j] = v[j] / (ys != 0 ? ys : 1);
    }
    tx.shift[0] = uoff;
    tx.shift[1] = voff;
    return tx;
}

} // namespace keldo::test
