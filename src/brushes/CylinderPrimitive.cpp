// SPDX-License-Identifier: GPL-2.0-or-later
#include "brushes/Brush.h"
#include "brushes/PrimitiveShapes.h"
#include "brushes/PrimitiveValues.h"

#include <vector>

namespace keldo {

namespace {

struct Ring {
    double xSize, zSize, xOffset, zOffset, y;
};

// The n points of an ellipse of the given diameters at height y, centred at the offsets.
void BuildRing(const Ring& ring, int n, const Matrix4& segmentStep, Vector3* out) {
    const double ra = ring.xSize / 2, rb = ring.zSize / 2;
    Vector3 q{ra, ring.y, 0};
    for (int i = 0; i < n; ++i) {
        double z = rb * primitive::EllipseFactor(q.x, ra);
        if (i > n / 2)
            z = -z;
        out[i] = {q.x + ring.xOffset, ring.y, z + ring.zOffset};
        segmentStep.TransformPoint(q);
    }
}

// A cap listing the ring forwards or backwards.
void SetCap(CKeldoPoly& p, const Vector3* ring, int n, bool reversed) {
    p.vertexCount = 0;
    for (int i = 0; i < n; ++i)
        p.AddVertex(ring[reversed ? n - 1 - i : i]);
}

} // namespace

void GenerateCylinder(const CylinderValues& v, CKeldoBrush& brush) {
    // A cap holds one vertex per stripe, so the count is limited by the polygon capacity;
    // the comparisons are written so that a value that is not a number is refused too.
    if (!(v.stripes >= 3) || !(v.stripes < kMaxPolyVertices + 1))
        return;
    const int n = static_cast<int>(v.stripes);
    const bool hollow = v.type != 0; // Ring makes the same brush as Hollow
    if (!primitive::AllFinite({v.topXSize, v.topZSize, v.topXOffset, v.topZOffset, v.bottomXSize,
                               v.bottomZSize, v.bottomXOffset, v.bottomZOffset, v.height,
                               hollow ? v.wallThickness : 0.0}))
        return;

    std::vector<Vector3> points(static_cast<size_t>(hollow ? 4 * n : 2 * n));
    brush.SetPolygonCount(hollow ? 2 * n + 4 : n + 2);
    CKeldoPoly* p = brush.polys.data();

    Matrix4 segmentStep;
    segmentStep.RotateY(static_cast<double>(8192 / n)); // whole angle units

    const double h = v.height / 2;
    Vector3* T = points.data();
    Vector3* B = T + n;
    BuildRing({v.topXSize, v.topZSize, v.topXOffset, v.topZOffset, h}, n, segmentStep, T);
    BuildRing({v.bottomXSize, v.bottomZSize, v.bottomXOffset, v.bottomZOffset, -h}, n, segmentStep, B);
    SetCap(p[0], T, n, true);
    SetCap(p[1], B, n, false);
    for (int i = 0; i < n; ++i) {
        const int j = (i + 1) % n;
        primitive::SetVertices(p[2 + i], {T[i], T[j], B[j], B[i]});
    }
    if (!hollow)
        return;

    // The inner prism: every size reduced by twice the wall, same centres, facing the cavity.
    const double w2 = 2 * v.wallThickness;
    const double ih = (v.height - w2) / 2;
    Vector3* IT = B + n;
    Vector3* IB = IT + n;
    BuildRing({v.topXSize - w2, v.topZSize - w2, v.topXOffset, v.topZOffset, ih}, n, segmentStep, IT);
    BuildRing({v.bottomXSize - w2, v.bottomZSize - w2, v.bottomXOffset, v.bottomZOffset, -ih}, n, segmentStep,
              IB);
    SetCap(p[n + 2], IB, n, true);
    SetCap(p[n + 3], IT, n, false);
    for (int i = 0; i < n; ++i) {
        const int j = (i + 1) % n;
        primitive::SetVertices(p[n + 4 + i], {IB[i], IB[j], IT[j], IT[i]});
    }
}

} // namespace keldo
