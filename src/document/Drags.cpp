#include "document/ChangeRecorder.h"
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

unsigned CKELDODoc::DragScope() const {
    // The group's own transform and centre change with its brushes.
    return groupMovementMode ? ChangeRecorder::kGroupBrushes | ChangeRecorder::kGroups
                             : ChangeRecorder::kCurrentBrush;
}

void CKELDODoc::BeginDrag(const char* name, unsigned scope) {
    // Within a command that records (Rotate 90) the command's step holds the drag.
    if (drag_ || recordingDepth_ > 0)
        return;
    drag_ = std::make_unique<ChangeRecorder>(*this, name, scope, ChangeRecorder::Kind::PendingDrag);
}

std::unique_ptr<ChangeRecorder> CKELDODoc::TakeDrag(const char* name, unsigned scope) {
    std::unique_ptr<ChangeRecorder> drag = std::move(drag_);
    if (drag)
        drag->Rename(name);
    else
        drag = std::make_unique<ChangeRecorder>(*this, name, scope);
    return drag;
}

void CKELDODoc::FinishDrag() {
    if (std::unique_ptr<ChangeRecorder> drag = std::move(drag_))
        drag->Commit();
}

void CKELDODoc::RotateStep(double a, double b, double c) {
    BeginDrag(groupMovementMode ? "Rotate Group" : "Rotate Brush", DragScope());
    rotating = 1;
    // In group mode without a current group nothing turns, as for the other group steps:
    // turning every ungrouped brush about a pivot nobody set is never what the user means.
    ForDraggedBrushes([&](CKeldoBrush& brush, int set) { brush.RotateDrag(a, b, c, set); });
}

void CKELDODoc::MoveStep(double dx, double dy, double dz) {
    BeginDrag(groupMovementMode ? "Move Group" : "Move Brush", DragScope());
    rotating = 0;
    if (!groupMovementMode)
        currentBrush->MoveDrag(dx, dy, dz);
    else
        ForCurrentGroup([&](CKeldoBrush& brush) { brush.MoveDrag(dx, dy, dz); });
}

void CKELDODoc::ScaleStep(double a, double b, double c) {
    BeginDrag(groupMovementMode ? "Scale Group" : "Scale Brush", DragScope());
    ForDraggedBrushes([&](CKeldoBrush& brush, int set) { brush.ScaleDrag(a, b, c, set); });
}

void CKELDODoc::ShearStep(double a, double b, double c) {
    BeginDrag(groupMovementMode ? "Shear Group" : "Shear Brush", DragScope());
    ForDraggedBrushes([&](CKeldoBrush& brush, int set) { brush.ShearDrag(a, b, c, set); });
}

void CKELDODoc::EndRotate() {
    if (!rotating)
        return;
    const auto change = TakeDrag(groupMovementMode ? "Rotate Group" : "Rotate Brush", DragScope());
    const double step = RotationStepSize();
    ForDraggedBrushes([&](CKeldoBrush& brush, int set) { brush.RotateEnd(step, set); });
    SetModifiedFlag();
}

void CKELDODoc::EndMove() {
    if (rotating)
        return;
    const auto change = TakeDrag(groupMovementMode ? "Move Group" : "Move Brush", DragScope());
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
    const auto change = TakeDrag(groupMovementMode ? "Scale Group" : "Scale Brush", DragScope());
    ForDraggedBrushes([](CKeldoBrush& brush, int set) { brush.ScaleEnd(set); });
    SetModifiedFlag();
}

void CKELDODoc::EndShear() {
    const auto change = TakeDrag(groupMovementMode ? "Shear Group" : "Shear Brush", DragScope());
    ForDraggedBrushes([](CKeldoBrush& brush, int set) { brush.ShearEnd(set); });
    SetModifiedFlag();
}

void CKELDODoc::RotateQuarterTurn(double a, double b, double c) {
    ChangeRecorder change(*this, "Rotate 90", DragScope());
    RotateStep(a, b, c);
    EndRotate();
}

void CKELDODoc::ResetCurrent() {
    ChangeRecorder change(*this, groupMovementMode ? "Reset Group" : "Reset Brush",
                          groupMovementMode ? ChangeRecorder::kGroups : ChangeRecorder::kCurrentBrush);
    if (!groupMovementMode)
        currentBrush->Reset(OWN_TRANSFORM);
    else if (const int g = CurrentGroupOrNone(); g >= 0)
        groups[g].ResetTransform();
    SetModifiedFlag();
}

void CKELDODoc::MoveCurrentEntity(double dx, double dy, double dz) {
    if (currentEntity < 0 || currentEntity >= static_cast<int>(entities.size()))
        return;
    BeginDrag("Move Entity", ChangeRecorder::kEntities);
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
    const auto change = TakeDrag("Move Entity", ChangeRecorder::kEntities);
    entities[currentEntity].MoveEnd(MoveStepSize());
    SetModifiedFlag();
}

} // namespace keldo
