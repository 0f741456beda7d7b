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

template <class F> void CKELDODoc::ForDraggedBrushes(F f) {
    if (!groupMovementMode)
        f(*currentBrush, OWN_TRANSFORM);
    else
        ForCurrentGroup([&](CKeldoBrush& brush) { f(brush, GROUP_TRANSFORM); });
}

void CKELDODoc::RotateStep(double a, double b, double c) {
    rotating = 1;
    // In group mode without a current group nothing turns, as for the other group steps:
    // turning every ungrouped brush about a pivot nobody set is never what the user means.
    ForDraggedBrushes([&](CKeldoBrush& brush, int set) { brush.RotateDrag(a, b, c, set); });
}

void CKELDODoc::MoveStep(double dx, double dy, double dz) {
    rotating = 0;
    if (!groupMovementMode)
        currentBrush->MoveDrag(dx, dy, dz);
    else
        ForCurrentGroup([&](CKeldoBrush& brush) { brush.MoveDrag(dx, dy, dz); });
}

void CKELDODoc::ScaleStep(double a, double b, double c) {
    ForDraggedBrushes([&](CKeldoBrush& brush, int set) { brush.ScaleDrag(a, b, c, set); });
}

void CKELDODoc::ShearStep(double a, double b, double c) {
    ForDraggedBrushes([&](CKeldoBrush& brush, int set) { brush.ShearDrag(a, b, c, set); });
}

void CKELDODoc::EndRotate() {
    if (!rotating)
        return;
    const double step = RotationStepSize();
    ForDraggedBrushes([&](CKeldoBrush& brush, int set) { brush.RotateEnd(step, set); });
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
    ForDraggedBrushes([](CKeldoBrush& brush, int set) { brush.ScaleEnd(set); });
    SetModifiedFlag();
}

void CKELDODoc::EndShear() {
    ForDraggedBrushes([](CKeldoBrush& brush, int set) { brush.ShearEnd(set); });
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
