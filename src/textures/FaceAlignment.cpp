// SPDX-License-Identifier: GPL-2.0-or-later
#include "textures/FaceAlignment.h"

#include "textures/TextureMapping.h"

#include <algorithm>
#include <cmath>

namespace keldo {

// Measures a face's polygon in texels and changes the texture's scales and offsets to bring that
// span where it is wanted. PolygonNormal gives the mapping its plane, FaceTexelRange sends the
// vertices through the mapping, and the fit and align edits work from the range. A range holds
// only for the scales and offsets it was measured with, so it must be taken again once they
// change.
Vector3 PolygonNormal(const CKeldoPoly& poly) {
    // Newell's sum: every vertex counts, so a nearly straight first corner does not decide.
    Vector3 n;
    const int count = std::clamp(poly.vertexCount, 0, kMaxPolyVertices);
    for (int i = 0; i < count; ++i) {
        const Vector3& a = poly.vertices[i];
        const Vector3& b = poly.vertices[(i + 1) % count];
        n.x += (a.y - b.y) * (a.z + b.z);
        n.y += (a.z - b.z) * (a.x + b.x);
        n.z += (a.x - b.x) * (a.y + b.y);
    }
    const double length = Length(n);
    return length > 0.0 && std::isfinite(length) ? n / length : Vector3{0, 1, 0};
}

TexelRange FaceTexelRange(const FaceTexture& face, const CKeldoPoly& poly) {
    const TexelMapping m = FaceTexelMapping(face, PolygonNormal(poly));
    TexelRange r;
    const int count = std::clamp(poly.vertexCount, 0, kMaxPolyVertices);
    for (int i = 0; i < count; ++i) {
        const double s = m.S(poly.vertices[i]), t = m.T(poly.vertices[i]);
        // The first vertex sets the range; starting from zeros would turn a span of 64 to 128 into
        // 0 to 128.
        if (i == 0) {
            r = {s, s, t, t};
            continue;
        }
        r.sMin = std::min(r.sMin, s);
        r.sMax = std::max(r.sMax, s);
        r.tMin = std::min(r.tMin, t);
        r.tMax = std::max(r.tMax, t);
    }
    return r;
}

namespace {

// A scale of 0 counts as 1, since multiplying 0 would never change it.
double Effective(double scale) {
    return scale == 0.0 ? 1.0 : scale;
}

} // namespace

void FitTexture(FaceTexture& face, const CKeldoPoly& poly, int width, int height, double timesS, double timesT) {
    const TexelRange before = FaceTexelRange(face, poly);
    // Texel spans are inversely proportional to the scales: a span of `have` texels becomes
    // `want` when the scale is multiplied by have / want.
    auto rescale = [](double& scale, double have, double want) {
        // A span of 128 texels wanted as 64 doubles the scale. The ratio is positive, so the sign
        // survives; a span of almost nothing leaves the scale alone.
        if (have > 1e-9 && want > 0.0 && std::isfinite(have / want))
            scale = Effective(scale) * have / want;
    };
    rescale(face.xScale, before.sMax - before.sMin, timesS * std::max(1, width));
    rescale(face.yScale, before.tMax - before.tMin, timesT * std::max(1, height));
    // With the offsets cleared, the second measurement shows where the new scales alone put the
    // face, and its negated minimum moves that edge to 0.
    face.xOffset = face.yOffset = 0.0;
    const TexelRange placed = FaceTexelRange(face, poly);
    face.xOffset = -placed.sMin;
    face.yOffset = -placed.tMin;
}

// Offsets are in texels and add directly to s and t. With width 64 and sMax 100, Right adds -36;
// with a span of 10 to 30, Centre adds 32 - 20 = 12.
void AlignTexture(FaceTexture& face, const CKeldoPoly& poly, int width, int height, AlignEdge edge) {
    const TexelRange r = FaceTexelRange(face, poly);
    const double w = std::max(1, width), h = std::max(1, height);
    switch (edge) {
    case AlignEdge::Left:
        face.xOffset -= r.sMin;
        break;
    case AlignEdge::Right:
        face.xOffset += w - r.sMax;
        break;
    case AlignEdge::Top:
        face.yOffset -= r.tMin;
        break;
    case AlignEdge::Bottom:
        face.yOffset += h - r.tMax;
        break;
    case AlignEdge::Centre:
        face.xOffset += w / 2 - (r.sMin + r.sMax) / 2;
        face.yOffset += h / 2 - (r.tMin + r.tMax) / 2;
        break;
    }
}

void ResetAlignment(FaceTexture& face, const CKeldoPoly& poly) {
    // Starts from a default FaceTexture, so whatever is not copied here is reset.
    FaceTexture reset;
    reset.name = face.name;
    if (face.IsValve())
        reset = AsValve220(reset, PolygonNormal(poly));
    face = reset;
}

} // namespace keldo
