// SPDX-License-Identifier: GPL-2.0-or-later
#include "brushes/Brush.h"
#include "brushes/PrimitiveShapes.h"
#include "brushes/PrimitiveValues.h"

namespace keldo {

namespace {

// The high end (+Z) and the bottom (-Y), shared by the ramp and the flight.
void SetEndAndBottom(CKeldoPoly* p, double hw, double hh, double hl) {
    primitive::SetVertices(p[0], {{-hw, -hh, hl}, {hw, -hh, hl}, {hw, hh, hl}, {-hw, hh, hl}});
    primitive::SetVertices(p[1], {{hw, -hh, hl}, {-hw, -hh, hl}, {-hw, -hh, -hl}, {hw, -hh, -hl}});
}

} // namespace

void GenerateStaircase(const StaircaseValues& v, CKeldoBrush& brush) {
    if (!primitive::AllFinite({v.height, v.width, v.length}))
        return;
    const double hw = v.width / 2, hh = v.height / 2, hl = v.length / 2;

    if (v.ramp) {
        brush.SetPolygonCount(5);
        CKeldoPoly* p = brush.polys.data();
        SetEndAndBottom(p, hw, hh, hl);
        primitive::SetVertices(p[2], {{-hw, hh, hl}, {hw, hh, hl}, {hw, -hh, -hl}, {-hw, -hh, -hl}});
        primitive::SetVertices(p[3], {{hw, hh, hl}, {hw, -hh, hl}, {hw, -hh, -hl}});
        primitive::SetVertices(p[4], {{-hw, -hh, -hl}, {-hw, -hh, hl}, {-hw, hh, hl}});
        return;
    }

    // Fewer than one stair makes no flight, and more than a brush can hold is refused; both
    // leave the brush as it was (written so that a value that is not a number is refused too).
    constexpr int kMaxStairs = (kMaxBrushPolygons - 2) / 4;
    if (!(v.stairs >= 1) || !(v.stairs < kMaxStairs + 1))
        return;
    const int n = static_cast<int>(v.stairs);
    const double dy = v.height / n, dz = v.length / n;

    brush.SetPolygonCount(4 * n + 2);
    CKeldoPoly* p = brush.polys.data();
    SetEndAndBottom(p, hw, hh, hl);
    double y0 = -hh, z0 = -hl; // accumulated stair by stair
    for (int i = 0; i < n; ++i, y0 += dy, z0 += dz) {
        const double y1 = y0 + dy, z1 = z0 + dz;
        CKeldoPoly* s = p + 2 + 4 * i;
        primitive::SetVertices(s[0], {{-hw, y0, z0}, {-hw, y1, z0}, {hw, y1, z0}, {hw, y0, z0}}); // riser
        primitive::SetVertices(s[1], {{-hw, y1, z0}, {-hw, y1, z1}, {hw, y1, z1}, {hw, y1, z0}}); // tread
        primitive::SetVertices(s[2],
                               {{-hw, y0, z0}, {-hw, y0, hl}, {-hw, y1, hl}, {-hw, y1, z0}});   // left wall
        primitive::SetVertices(s[3], {{hw, y1, z0}, {hw, y1, hl}, {hw, y0, hl}, {hw, y0, z0}}); // right wall
    }
}

} // namespace keldo
