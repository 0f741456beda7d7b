// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "geometry/Matrix4.h"
#include "geometry/Polygon.h"

#include <string>
#include <vector>

namespace keldo {

class CKeldoBrush;

// A copy of everything UpdateWorld makes a brush's world polygons from: while a brush still
// matches it, UpdateWorld would give the same polygons, so a copy of them made then holds.
// Kept beside ComposeWorldMatrix and UpdateWorld: a field they come to read is compared here too.
class BrushWorldInputs {
public:
    // Exact, bit for bit: any difference counts as a change.
    bool Matches(const CKeldoBrush& brush) const;
    void Take(const CKeldoBrush& brush);

private:
    bool taken_ = false;
    Matrix4 moveMatrix_, placement_;
    Vector3 shear_, scale_, rotation_;
    std::string name_;
    std::vector<CKeldoPoly> polys_; // the brush's polyCount polygons
};

} // namespace keldo
