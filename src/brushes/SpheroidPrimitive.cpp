// SPDX-License-Identifier: GPL-2.0-or-later
#include "brushes/Brush.h"
#include "brushes/PrimitiveShapes.h"
#include "brushes/PrimitiveValues.h"
#include "platform/Prompts.h"

#include <vector>

namespace keldo {

namespace {

// Points of one ellipsoid shell: the north pole, the H - 1 rings of V points from north to
// south, then the south pole.
void BuildShell(double xSize, double ySize, double zSize, int V, int H, const Matrix4& ringStep,
                const Matrix4& segmentStep, Vector3* out) {
    const double ax = xSize / 2, ay = ySize / 2;
    // m is turned in place down a circle of radius ay, once per ring; its height alone decides the
    // ring's width and depth.
    Vector3 m{0, ay, 0};
    out[0] = m;
    for (int r = 1; r < H; ++r) {
        ringStep.TransformPoint(m);
        const double a = ax * primitive::EllipseFactor(m.y, ay);
        // A zero xSize would otherwise divide by zero and multiply the result by a zero a, giving
        // NaN coordinates.
        const double b = xSize != 0.0 ? (zSize / xSize) * a : 0.0; // the ring's half-depth
        Vector3 q{a, m.y, m.z};
        for (int i = 0; i < V; ++i) {
            double z = b * primitive::EllipseFactor(q.x, a);
            // The root carries no sign, so points past the half turn are mirrored to negative Z:
            // with V = 8, i = 5 to 7 flip.
            if (i > V / 2)
                z = -z;
            out[1 + V * (r - 1) + i] = {q.x, m.y, z};
            segmentStep.TransformPoint(q);
        }
    }
    // Written outright instead of stepped to, so the pole is exact even when the ring angle was
    // rounded down.
    out[1 + V * (H - 1)] = {0, -ay, 0};
}

// The V H polygons of one shell, caps and bands from north to south; inward reverses each.
void BuildShellPolygons(const Vector3* pt, int V, int H, bool inward, CKeldoPoly* poly) {
    const Vector3& north = pt[0];
    const Vector3& south = pt[1 + V * (H - 1)];
    // Rings count from 1 because index 0 is the north pole; the modulo closes the last segment on
    // the ring's first point.
    auto R = [&](int r, int i) -> const Vector3& { return pt[1 + V * (r - 1) + i % V]; };
    int k = 0;
    for (int i = 0; i < V; ++i) {
        if (inward)
            primitive::SetVertices(poly[k++], {R(1, i), R(1, i + 1), north});
        else
            primitive::SetVertices(poly[k++], {north, R(1, i + 1), R(1, i)});
    }
    // With H = 2 there is one ring and no band between rings, so the two caps make up all 2 V
    // polygons.
    for (int r = 1; r <= H - 2; ++r)
        for (int i = 0; i < V; ++i) {
            if (inward)
                primitive::SetVertices(poly[k++], {R(r + 1, i), R(r + 1, i + 1), R(r, i + 1), R(r, i)});
            else
                primitive::SetVertices(poly[k++], {R(r, i), R(r, i + 1), R(r + 1, i + 1), R(r + 1, i)});
        }
    for (int i = 0; i < V; ++i) {
        if (inward)
            primitive::SetVertices(poly[k++], {south, R(H - 1, i + 1), R(H - 1, i)});
        else
            primitive::SetVertices(poly[k++], {R(H - 1, i), R(H - 1, i + 1), south});
    }
}

bool BandsUsable(const SpheroidValues& v) {
    return v.horizontalBands > 1 && v.verticalBands > 2;
}

} // namespace

bool SpheroidNeedsMoreBands(const SpheroidValues& v) {
    return BandsUsable(v) && v.verticalBands < v.horizontalBands;
}

// The refusals all come before SetPolygonCount, which is what keeps the brush unchanged when the
// answer is false.
bool GenerateSpheroid(const SpheroidValues& v, CKeldoBrush& brush) {
    if (!BandsUsable(v) || SpheroidNeedsMoreBands(v))
        return false;
    const int V = v.verticalBands, H = v.horizontalBands;
    const bool hollow = v.hollow != 0;
    if (!primitive::AllFinite({v.xSize, v.ySize, v.zSize, hollow ? v.wallThickness : 0.0}))
        return false;
    const int shells = hollow ? 2 : 1;
    // Multiplied in 64 bits so that huge band counts cannot wrap to below the limit. A solid of
    // 256 by 256 bands is 65536 and passes; hollow doubles it and is refused.
    const long long shellPolygons = static_cast<long long>(V) * H;
    if (shellPolygons * shells > kMaxBrushPolygons)
        return false;
    const int shellPoints = V * (H - 1) + 2;

    std::vector<Vector3> points(static_cast<size_t>(shellPoints * shells));
    brush.SetPolygonCount(static_cast<int>(shellPolygons) * shells);

    // Steps in whole angle units: half a turn over H rings, a full turn over V segments.
    Matrix4 ringStep, segmentStep;
    // Integer division drops the remainder: H = 3 steps by 1365, so the rings lie at 1365 and 2730
    // of the 4096 units.
    ringStep.RotateZ(static_cast<double>(4096 / H));
    segmentStep.RotateY(static_cast<double>(8192 / V));

    BuildShell(v.xSize, v.ySize, v.zSize, V, H, ringStep, segmentStep, points.data());
    BuildShellPolygons(points.data(), V, H, false, brush.polys.data());
    if (hollow) {
        // The wall comes off both ends of each axis: a size of 256 with a wall of 16 leaves 224.
        const double w2 = 2 * v.wallThickness;
        Vector3* inner = points.data() + shellPoints;
        BuildShell(v.xSize - w2, v.ySize - w2, v.zSize - w2, V, H, ringStep, segmentStep, inner);
        BuildShellPolygons(inner, V, H, true, brush.polys.data() + shellPolygons);
    }
    return true;
}

void RunSpheroidCommand(SpheroidValues& values, CKeldoBrush& brush, Prompts& prompts) {
    // Asked again, not recursively, for as long as the bands break the rule.
    while (prompts.RunSpheroidDialog(values)) {
        // Nothing resets the values between rounds, and cancelling ends the loop without touching
        // the brush.
        if (!SpheroidNeedsMoreBands(values)) {
            GenerateSpheroid(values, brush);
            return;
        }
        prompts.MessageBox("There must be more vertical bands!");
    }
}

} // namespace keldo
