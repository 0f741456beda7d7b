// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "brushes/FieldExchange.h"
#include "geometry/Vector3.h"

#include <array>
#include <optional>
#include <string>

namespace keldo {

class CKeldoBrush;

// The values of the Brush Attributes dialog: a brush's own transform with the rotation in
// degrees, and its texture name. Apply writes them onto the brush.
class CBrushAttributesDialog {
public:
    CBrushAttributesDialog() = default;
    // Filled from the brush's committed values (not the live ones of a drag).
    explicit CBrushAttributesDialog(const CKeldoBrush& brush);

    Vector3 position;
    Vector3 rotationDegrees; // yaw, pitch, roll
    Vector3 scale{1, 1, 1};
    Vector3 shear;
    std::string name;

    void ResetPosition() { position = {}; }
    void ResetRotation() { rotationDegrees = {}; }
    void ResetScale() { scale = {1, 1, 1}; }
    void ResetShear() { shear = {}; }
    void ResetAll();

    // The twelve number boxes as text, in this order, and reading them back: the values change
    // only when every text is a number, else the first refused box is answered.
    enum Field {
        PositionX,
        PositionY,
        PositionZ,
        Yaw,
        Pitch,
        Roll,
        ScaleX,
        ScaleY,
        ScaleZ,
        ShearX,
        ShearY,
        ShearZ,
        FieldCount
    };
    using Texts = std::array<std::string, FieldCount>;
    Texts NumberTexts() const;
    std::optional<FieldError> TakeNumberTexts(const Texts& texts);

    // The dialog's OK: moves the placement by the change of position and stores every value.
    void Apply(CKeldoBrush& brush) const;
};

} // namespace keldo
