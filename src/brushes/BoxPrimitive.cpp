// SPDX-License-Identifier: GPL-2.0-or-later
#include "brushes/Brush.h"
#include "brushes/PrimitiveShapes.h"
#include "brushes/PrimitiveValues.h"

namespace keldo {

namespace {

void SetQuad(CKeldoPoly& p, const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d) {
    p.vertexCount = 4;
    p.vertices[0] = a;
    p.vertices[1] = b;
    p.vertices[2] = c;
    p.vertices[3] = d;
}

} // namespace

void GenerateBox(const BoxValues& v, CKeldoBrush& brush) {
    // Any number is accepted, zero and negative included; only a value that is not a finite
    // number (which no dialog produces) leaves the brush as it was.
    if (!primitive::AllFinite(
            {v.topX, v.topZ, v.bottomX, v.bottomZ, v.height, v.hollow ? v.wallThickness : 0.0}))
        return;
    const double tx = v.topX / 2, tz = v.topZ / 2, bx = v.bottomX / 2, bz = v.bottomZ / 2, h = v.height / 2;
    const double w = v.wallThickness;
    brush.SetPolygonCount(v.hollow ? 12 : 6);
    CKeldoPoly* p = brush.polys.data();

    const Vector3 V[8] = {{-tx, h, -tz},  {-tx, h, tz},  {tx, h, tz},  {tx, h, -tz},
                          {-bx, -h, -bz}, {bx, -h, -bz}, {bx, -h, bz}, {-bx, -h, bz}};
    SetQuad(p[0], V[0], V[1], V[2], V[3]); // top
    SetQuad(p[1], V[4], V[5], V[6], V[7]); // bottom
    SetQuad(p[2], V[1], V[7], V[6], V[2]); // +Z
    SetQuad(p[3], V[0], V[3], V[5], V[4]); // -Z
    SetQuad(p[4], V[0], V[4], V[7], V[1]); // -X
    SetQuad(p[5], V[3], V[2], V[6], V[5]); // +X
    if (!v.hollow)
        return;

    // The inner shell: each corner moved towards the centre by w along every axis, faces reversed.
    const Vector3 W[8] = {{w - tx, h - w, w - tz}, {w - tx, h - w, tz - w}, {tx - w, h - w, tz - w},
                          {tx - w, h - w, w - tz}, {w - bx, w - h, w - bz}, {bx - w, w - h, w - bz},
                          {bx - w, w - h, bz - w}, {w - bx, w - h, bz - w}};
    SetQuad(p[6], W[3], W[2], W[1], W[0]);
    SetQuad(p[7], W[7], W[6], W[5], W[4]);
    SetQuad(p[8], W[2], W[6], W[7], W[1]);
    SetQuad(p[9], W[4], W[5], W[3], W[0]);
    SetQuad(p[10], W[1], W[7], W[4], W[0]);
    SetQuad(p[11], W[5], W[6], W[2], W[3]);
}

} // namespace keldo
