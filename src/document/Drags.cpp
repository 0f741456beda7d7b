#include "document/Document.h"

namespace keldo {

template <class F> void CKELDODoc::ForCurrentGroup(F f) {
    const int g = CurrentGroupOrNone();
    if (g < 0)
        return;
    for (CKeldoBrush* b = brushList; b; b = b->next)
        if (b->group == g)
            f(*b);
}

void CKELDODoc::RotateStep(double a, double b, double c) {
    rotating = 1;
    if (!groupMovementMode) {
        currentBrush->RotateDrag(a, b, c, OWN_TRANSFORM);
        return;
    }
    // Without a current group nothing turns, as for the other group steps: turning every
    // ungrouped brush about a pivot nobody set is never what the user means.
    ForCurrentGroup([&](CKeldoBrush& brush) { brush.RotateDrag(a, b, c, GROUP_TRANSFORM); });
}

void CKELDODoc::MoveStep(double dx, double dy, double dz) {
    rotating = 0;
    if (!groupMovementMode)
        currentBrush->MoveDrag(dx, dy, dz);
    else
        ForCurrentGroup([&](CKeldoBrush& brush) { brush.MoveDrag(dx, dy, dz); });
}

void CKELDODoc::ScaleStep(double a, double b, double c) {
    if (!groupMovementMode)
        currentBrush->ScaleDrag(a, b, c, OWN_TRANSFORM);
    else
        ForCurrentGroup([&](CKeldoBrush& brush) { brush.ScaleDrag(a, b, c, GROUP_TRANSFORM); });
}

void CKELDODoc::ShearStep(double a, double b, double c) {
    if (!groupMovementMode)
        currentBrush->ShearDrag(a, b, c, OWN_TRANSFORM);
    else
        ForCurrentGroup([&](CKeldoBrush& brush) { brush.ShearDrag(a, b, c, GROUP_TRANSFORM); });
}

void CKELDODoc::EndRotate() {
    if (!rotating)
        return;
    const double step = RotationStepSize();
    if (!groupMovementMode)
        currentBrush->RotateEnd(step, OWN_TRANSFORM);
    else
        ForCurrentGroup([&](CKeldoBrush& brush) { brush.RotateEnd(step, GROUP_TRANSFORM); });
    SetModifiedFlag();
}

void CKELDODoc::EndMove() {
    if (rotating)
        return;
    const double step = MoveStepSize();
    if (!groupMovementMode) {
        currentBrush->MoveEnd(step);
    } else if (const int g = CurrentGroupOrNone(); g >= 0) {
        groups[g].ComputeCentre(brushList, g);
        const Vector3 centre = groups[g].centre;
        ForCurrentGroup([&](CKeldoBrush& brush) {
            brush.MoveEnd(step);
            brush.SetGroupPivot(centre);
        });
    }
    SetModifiedFlag();
}

void CKELDODoc::EndScale() {
    if (!groupMovementMode)
        currentBrush->ScaleEnd(OWN_TRANSFORM);
    else
        ForCurrentGroup([&](CKeldoBrush& brush) { brush.ScaleEnd(GROUP_TRANSFORM); });
    SetModifiedFlag();
}

void CKELDODoc::EndShear() {
    if (!groupMovementMode)
        currentBrush->ShearEnd(OWN_TRANSFORM);
    else
        ForCurrentGroup([&](CKeldoBrush& brush) { brush.ShearEnd(GROUP_TRANSFORM); });
    SetModifiedFlag();
}

void CKELDODoc::ResetCurrent() {
    if (!groupMovementMode)
        currentBrush->Reset(OWN_TRANSFORM);
    else if (const int g = CurrentGroupOrNone(); g >= 0)
        groups[g].ResetTransform();
    SetModifiedFlag();
}

void CKELDODoc::MoveCurrentEntity(double dx, double dy, double dz) {
    if (currentEntity < 0 || currentEntity >= static_cast<int>(entities.size()))
        return;
    entities[currentEntity].MoveDrag(dx, dy, dz);
    draggedEntity_ = currentEntity;
    SetModifiedFlag();
}

void CKELDODoc::EndEntityMove() {
    // Runs after every brush drag too: only an entity actually dragged since the last end is
    // snapped and rewritten.
    const int dragged = draggedEntity_;
    draggedEntity_ = -1;
    if (dragged < 0 || dragged != currentEntity || currentEntity >= static_cast<int>(entities.size()))
        return;
    entities[currentEntity].MoveEnd(MoveStepSize());
    SetModifiedFlag();
}

} // namespace keldo
