#include "document/BrushAttributesDialog.h"

#include "brushes/Brush.h"

namespace keldo {

namespace {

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

void CBrushAttributesDialog::Apply(CKeldoBrush& brush) const {
    brush.SaveUndo();
    const Vector3 delta = position - brush.position[OWN_TRANSFORM];
    Matrix4 move;
    move.Translate(delta.x, delta.y, delta.z);
    brush.placement.PreMultiply(move);
    brush.position[OWN_TRANSFORM] = position;
    brush.rotation[OWN_TRANSFORM] = {ToUnits(rotationDegrees.x), ToUnits(rotationDegrees.y),
                                     ToUnits(rotationDegrees.z)};
    brush.scale[OWN_TRANSFORM] = scale;
    brush.shear[OWN_TRANSFORM] = shear;
    brush.name = name;
    brush.livePosition[OWN_TRANSFORM] = brush.position[OWN_TRANSFORM];
    brush.liveRotation[OWN_TRANSFORM] = brush.rotation[OWN_TRANSFORM];
}

} // namespace keldo
