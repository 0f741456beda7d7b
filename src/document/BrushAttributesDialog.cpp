// SPDX-License-Identifier: GPL-2.0-or-later
#include "document/BrushAttributesDialog.h"

#include "brushes/Brush.h"

namespace keldo {

namespace {

// Carries a brush's own transform and name into editable values and back. The constructor reads
// the committed values, NumberTexts and TakeNumberTexts pass the numbers through text boxes, and
// Apply alone writes to a brush. Rotation is in degrees here but in units of 8192 to a turn on the
// brush, so 4096 units show as 180.
double ToDegrees(double units) {
    return units * (1.0 / 8192.0) * 360.0;
}
// In this order, so 90 degrees is exactly 2048 units.
double ToUnits(double degrees) {
    return degrees * (1.0 / 360.0) * 8192.0;
}

} // namespace

CBrushAttributesDialog::CBrushAttributesDialog(const CKeldoBrush& brush)
    : position(brush.position[OWN_TRANSFORM]),
      rotationDegrees(ToDegrees(brush.rotation[OWN_TRANSFORM].x), ToDegrees(brush.rotation[OWN_TRANSFORM].y),
                      ToDegrees(brush.rotation[OWN_TRANSFORM].z)),
      scale(brush.scale[OWN_TRANSFORM]), shear(brush.shear[OWN_TRANSFORM]), name(brush.name) {}

void CBrushAttributesDialog::ResetAll() {
    ResetPosition();
    ResetRotation();
    ResetScale();
    ResetShear();
}

CBrushAttributesDialog::Texts CBrushAttributesDialog::NumberTexts() const {
    const Vector3* groups[] = {&position, &rotationDegrees, &scale, &shear};
    Texts t;
    // Group g fills slots g * 3 to g * 3 + 2, so the groups must stand in the order of Field:
    // Pitch is 1 * 3 + 1 = 4.
    for (int g = 0; g < 4; ++g) {
        t[static_cast<size_t>(g * 3)] = FieldText(groups[g]->x);
        t[static_cast<size_t>(g * 3 + 1)] = FieldText(groups[g]->y);
        t[static_cast<size_t>(g * 3 + 2)] = FieldText(groups[g]->z);
    }
    return t;
}

std::optional<FieldError> CBrushAttributesDialog::TakeNumberTexts(const Texts& texts) {
    // Parsed into copies, so one refused text leaves all four members as they were.
    Vector3 read[4] = {position, rotationDegrees, scale, shear};
    FieldReader reader;
    for (int g = 0; g < 4; ++g) {
        reader.Real(g * 3, texts[static_cast<size_t>(g * 3)], read[g].x);
        reader.Real(g * 3 + 1, texts[static_cast<size_t>(g * 3 + 1)], read[g].y);
        reader.Real(g * 3 + 2, texts[static_cast<size_t>(g * 3 + 2)], read[g].z);
    }
    if (!reader.ok())
        return reader.error();
    position = read[0];
    rotationDegrees = read[1];
    scale = read[2];
    shear = read[3];
    return std::nullopt;
}

void CBrushAttributesDialog::Apply(CKeldoBrush& brush) const {
    // Taken before the stored position is overwritten below: going from 64 to 96 moves the
    // placement by 32, and applying again moves it by 0.
    const Vector3 delta = position - brush.position[OWN_TRANSFORM];
    Matrix4 move;
    move.Translate(delta.x, delta.y, delta.z);
    brush.placement.PreMultiply(move);
    brush.position[OWN_TRANSFORM] = position;
    // Angles are not wrapped: 450 degrees becomes 10240 units.
    brush.rotation[OWN_TRANSFORM] = {ToUnits(rotationDegrees.x), ToUnits(rotationDegrees.y),
                                     ToUnits(rotationDegrees.z)};
    brush.scale[OWN_TRANSFORM] = scale;
    brush.shear[OWN_TRANSFORM] = shear;
    // A new name is a texture for the whole brush; the same name keeps each face's own.
    if (name != brush.name)
        brush.SetName(name);
    brush.livePosition[OWN_TRANSFORM] = brush.position[OWN_TRANSFORM];
    brush.liveRotation[OWN_TRANSFORM] = brush.rotation[OWN_TRANSFORM];
}

} // namespace keldo
