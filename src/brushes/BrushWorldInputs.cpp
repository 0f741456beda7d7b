// SPDX-License-Identifier: GPL-2.0-or-later
#include "brushes/BrushWorldInputs.h"

#include "brushes/Brush.h"

#include <algorithm>
#include <cstring>

namespace keldo {

namespace {

// Tells whether a brush has changed since a copy of its inputs was taken. Take fills the copy,
// Matches compares a brush with it, and before the first Take nothing matches. Both get the
// rotation from ShownRotation, so a previewed rotation counts as a change. Comparing bits makes
// 0.0 and -0.0 differ, while a NaN with unchanged bits still matches.
bool SameBits(const Vector3& a, const Vector3& b) {
    return std::memcmp(&a, &b, sizeof(Vector3)) == 0;
}

bool SameBits(const Matrix4& a, const Matrix4& b) {
    return std::memcmp(a.m, b.m, sizeof(a.m)) == 0;
}

// The rotation ComposeWorldMatrix turns the brush by.
const Vector3& ShownRotation(const CKeldoBrush& brush) {
    return brush.rotationShown ? *brush.rotationShown : brush.liveRotation[0];
}

// The parts of a polygon UpdateWorld reads: its vertices in use and its texture.
bool SamePolygon(const CKeldoPoly& a, const CKeldoPoly& b) {
    if (a.vertexCount != b.vertexCount || !(a.texture == b.texture))
        return false;
    // Slots past the count may hold stale vertices, so they are left out; the clamp bounds the
    // memcmp when the count itself is out of range.
    const int n = std::clamp(a.vertexCount, 0, kMaxPolyVertices);
    return std::memcmp(a.vertices, b.vertices, sizeof(Vector3) * static_cast<size_t>(n)) == 0;
}

} // namespace

bool BrushWorldInputs::Matches(const CKeldoBrush& brush) const {
    // The negative test must come before the cast to size_t, and the size test keeps the loop
    // below inside brush.polys.
    if (!taken_ || brush.polyCount < 0 || static_cast<size_t>(brush.polyCount) != polys_.size() ||
        brush.polys.size() < polys_.size())
        return false;
    if (!SameBits(brush.moveMatrix, moveMatrix_) || !SameBits(brush.placement, placement_) ||
        !SameBits(brush.shear[0], shear_) || !SameBits(brush.scale[0], scale_) ||
        !SameBits(ShownRotation(brush), rotation_) || brush.name != name_)
        return false;
    for (size_t i = 0; i < polys_.size(); ++i)
        if (!SamePolygon(brush.polys[i], polys_[i]))
            return false;
    return true;
}

void BrushWorldInputs::Take(const CKeldoBrush& brush) {
    moveMatrix_ = brush.moveMatrix;
    placement_ = brush.placement;
    shear_ = brush.shear[0];
    scale_ = brush.scale[0];
    rotation_ = ShownRotation(brush);
    name_ = brush.name;
    // With polyCount 5 but 3 polygons allocated, 3 are copied and taken_ becomes false.
    const size_t count = std::min(static_cast<size_t>(std::max(brush.polyCount, 0)), brush.polys.size());
    polys_.assign(brush.polys.begin(), brush.polys.begin() + static_cast<std::ptrdiff_t>(count));
    // A count past the allocation never matches: the next look takes the brush again.
    taken_ = count == static_cast<size_t>(std::max(brush.polyCount, 0));
}

} // namespace keldo
