// SPDX-License-Identifier: GPL-2.0-or-later
#include "document/ChangeRecorder.h"
#include "document/Document.h"
#include "settings/GlobalSettings.h"
#include "textures/TextureLock.h"

#include <cmath>

namespace keldo {

namespace {

// The drag operations change a scale or shear factor by this much per unit of their argument.
constexpr double kDragFactor = 0.005;

// Extent of a brush's own polygons along each model axis, before any transform.
Vector3 ModelExtent(const CKeldoBrush& b) {
    Vector3 lo{1e300, 1e300, 1e300}, hi{-1e300, -1e300, -1e300};
    for (int i = 0; i < b.polyCount && i < static_cast<int>(b.polys.size()); ++i)
        for (int v = 0; v < b.polys[i].vertexCount && v < kMaxPolyVertices; ++v) {
            const Vector3& p = b.polys[i].vertices[v];
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
        }
    return hi.x >= lo.x ? hi - lo : Vector3{};
}

// The drag argument that changes a factor by change; nothing for an extent too small to follow.
double DragArgument(double change, double extent) {
    return extent > 1e-6 && std::isfinite(change / extent) ? change / extent / kDragFactor : 0.0;
}

} // namespace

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

void CKELDODoc::NoteLockStart() {
    if (lockStartTaken_)
        return;
    lockStartTaken_ = true;
    lockStart_.clear();
    if (!Globals().textureLock)
        return;
    ForDraggedBrushes([&](CKeldoBrush& brush, int) {
        if (&brush == &scratchBrush)
            return; // the brush being made has no faces in the level yet
        brush.UpdateWorld();
        lockStart_.push_back({brush.id, brush.worldMatrix,
                              {brush.worldPolys.begin(), brush.worldPolys.begin() + brush.polyCount}});
    });
}

void CKELDODoc::ApplyTextureLock() {
    if (!lockStartTaken_)
        return;
    lockStartTaken_ = false;
    const bool valve = !lockStart_.empty() && UsesValveForm();
    for (const LockStart& start : lockStart_) {
        CKeldoBrush* b = brushList ? brushList->FindById(start.id) : nullptr;
        if (!b)
            continue;
        b->ComposeWorldMatrix();
        if (b->worldMatrix == start.placement)
            continue;
        const AffineMap map = PlacementChange(start.placement, b->worldMatrix);
        for (int i = 0; i < b->polyCount && i < static_cast<int>(start.polys.size()); ++i)
            b->polys[static_cast<size_t>(i)].texture =
                LockedTexture(b->polys[static_cast<size_t>(i)].texture, start.polys[static_cast<size_t>(i)], map, valve);
        b->UpdateWorld();
    }
    lockStart_.clear();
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
    lockStartTaken_ = false; // a drag ended without its end step carries no textures along
    if (std::unique_ptr<ChangeRecorder> drag = std::move(drag_))
        drag->Commit();
}

void CKELDODoc::RotateStep(double a, double b, double c) {
    NoteLockStart();
    BeginDrag(groupMovementMode ? "Rotate Group" : "Rotate Brush", DragScope());
    rotating = 1;
    // In group mode without a current group nothing turns, as for the other group steps:
    // turning every ungrouped brush about a pivot nobody set is never what the user means.
    const double step = RotationStepSize();
    ForDraggedBrushes([&](CKeldoBrush& brush, int set) {
        brush.RotateDrag(a, b, c, set);
        brush.ShowRotateEnd(step, set);
    });
}

void CKELDODoc::MoveStep(double dx, double dy, double dz) {
    NoteLockStart();
    BeginDrag(groupMovementMode ? "Move Group" : "Move Brush", DragScope());
    rotating = 0;
    const double step = MoveStepSize();
    auto move = [&](CKeldoBrush& brush) {
        brush.MoveDrag(dx, dy, dz);
        brush.ShowMoveEnd(step);
    };
    if (!groupMovementMode)
        move(*currentBrush);
    else
        ForCurrentGroup(move);
}

Vector3 CKELDODoc::DraggedGroupExtent() {
    Vector3 lo{1e300, 1e300, 1e300}, hi{-1e300, -1e300, -1e300};
    ForCurrentGroup([&](CKeldoBrush& brush) {
        brush.UpdateWorld();
        if (brush.boundsMax.x < brush.boundsMin.x)
            return;
        lo = {std::min(lo.x, brush.boundsMin.x), std::min(lo.y, brush.boundsMin.y), std::min(lo.z, brush.boundsMin.z)};
        hi = {std::max(hi.x, brush.boundsMax.x), std::max(hi.y, brush.boundsMax.y), std::max(hi.z, brush.boundsMax.z)};
    });
    return hi.x >= lo.x ? hi - lo : Vector3{};
}

void CKELDODoc::ScaleStepBySize(double a, double b, double c) {
    // A size along an axis is its scale factor times the extent that factor stretches: the
    // brush's model extent, or for a group its extent in the world over the group's factor.
    Vector3 per = ModelExtent(*currentBrush);
    if (groupMovementMode) {
        const CKeldoBrush* first = nullptr;
        ForCurrentGroup([&](CKeldoBrush& brush) { first = first ? first : &brush; });
        if (!first)
            return;
        const Vector3 extent = DraggedGroupExtent(), s = first->scale[GROUP_TRANSFORM];
        per = {extent.x / s.x, extent.y / s.y, extent.z / s.z};
    }
    // Twice the distance: the brush grows about its centre, so the edge dragged toward keeps
    // up with the cursor.
    ScaleStep(DragArgument(2 * a, per.x), DragArgument(2 * b, per.y), DragArgument(2 * c, per.z));
}

void CKELDODoc::ShearStepByDistance(double a, double b, double c) {
    // A shear factor moves points along one axis by their distance along another: x and y
    // by z, z by y. The far edge lies half an extent out, scaled in the own set.
    Vector3 half = ModelExtent(*currentBrush) * 0.5;
    Vector3 s = currentBrush->scale[OWN_TRANSFORM];
    if (groupMovementMode) {
        half = DraggedGroupExtent() * 0.5;
        s = {1, 1, 1};
    }
    ShearStep(DragArgument(a, half.z * s.x), DragArgument(b, half.z * s.y), DragArgument(c, half.y * s.z));
}

void CKELDODoc::ScaleStep(double a, double b, double c) {
    NoteLockStart();
    BeginDrag(groupMovementMode ? "Scale Group" : "Scale Brush", DragScope());
    ForDraggedBrushes([&](CKeldoBrush& brush, int set) { brush.ScaleDrag(a, b, c, set); });
}

void CKELDODoc::ShearStep(double a, double b, double c) {
    NoteLockStart();
    BeginDrag(groupMovementMode ? "Shear Group" : "Shear Brush", DragScope());
    ForDraggedBrushes([&](CKeldoBrush& brush, int set) { brush.ShearDrag(a, b, c, set); });
}

void CKELDODoc::EndRotate() {
    if (!rotating)
        return;
    const auto change = TakeDrag(groupMovementMode ? "Rotate Group" : "Rotate Brush", DragScope());
    const double step = RotationStepSize();
    ForDraggedBrushes([&](CKeldoBrush& brush, int set) { brush.RotateEnd(step, set); });
    ApplyTextureLock();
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
    ApplyTextureLock();
    SetModifiedFlag();
}

void CKELDODoc::EndScale() {
    const auto change = TakeDrag(groupMovementMode ? "Scale Group" : "Scale Brush", DragScope());
    ForDraggedBrushes([](CKeldoBrush& brush, int set) { brush.ScaleEnd(set); });
    ApplyTextureLock();
    SetModifiedFlag();
}

void CKELDODoc::EndShear() {
    const auto change = TakeDrag(groupMovementMode ? "Shear Group" : "Shear Brush", DragScope());
    ForDraggedBrushes([](CKeldoBrush& brush, int set) { brush.ShearEnd(set); });
    ApplyTextureLock();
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
