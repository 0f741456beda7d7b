// SPDX-License-Identifier: GPL-2.0-or-later
#include "document/Document.h"
#include "geometry/ViewAxes.h"

namespace keldo {

namespace {

// Finds brushes and entities from a point or a box in a view, and acts on what it finds.
// AxesForView names the two axes in use, and only those coordinates are compared with a brush's
// bounds. PickBrush makes one brush current and changes the mode, PickEntity stores an index into
// entities, and BoxSelect changes selection flags and nothing else. Both brush searches call
// UpdateWorld before they read the bounds.
bool BoundsHold(const CKeldoBrush& b, const Vector3& p, PlanAxes axes) {
    for (int axis : {axes.first, axes.second}) {
        const double v = Component(p, axis);
        if (v < Component(b.boundsMin, axis) || v > Component(b.boundsMax, axis))
            return false;
    }
    return true;
}

// The volume serves only for comparing brushes. Each side is scaled by 0.001, so a 100 x 200 x 50
// box gives 0.1 * 0.2 * 0.05 = 0.001.
double BoxVolume(const CKeldoBrush& b) {
    return ((b.boundsMax.x - b.boundsMin.x) * 0.001) * ((b.boundsMax.y - b.boundsMin.y) * 0.001) *
           ((b.boundsMax.z - b.boundsMin.z) * 0.001);
}

} // namespace

bool CKELDODoc::PickBrush(const Vector3& p, int viewType) {
    const PlanAxes axes = AxesForView(viewType, p);
    CKeldoBrush* kept = nullptr;
    double keptVolume = 0.0;
    for (CKeldoBrush* b = brushList; b; b = b->next) {
        if (!b->IsVisible())
            continue;
        b->UpdateWorld();
        if (!BoundsHold(*b, p, axes))
            continue;
        const double v = BoxVolume(*b);
        // Strictly smaller only: on equal volumes the earlier brush stays.
        if (!kept || v < keptVolume) {
            kept = b;
            keptVolume = v;
        }
    }
    // A miss leaves the current brush and the mode as they were.
    if (!kept)
        return false;
    showBrush = 1;
    editingPlacedBrush = 1;
    mode = cmd::kModeMoveRotate;
    currentBrush = kept;
    return true;
}

void CKELDODoc::BoxSelect(const Vector3& a, const Vector3& b, int viewType, bool select) {
    for (CEntity& e : entities) {
        if (!e.IsVisible() || !e.InBox(a, b, viewType))
            continue;
        if (select)
            e.eFlags |= ENTITY_SELECTED;
        else
            e.eFlags &= ~ENTITY_SELECTED;
    }
    const PlanAxes axes = AxesForView(viewType, a);
    CKeldoBrush* brush = brushList ? brushList->FirstVisibleWorldBrush() : nullptr;
    for (; brush; brush = brush->NextVisible()) {
        brush->UpdateWorld();
        // The whole brush must fit, edges included: from a = 0 to b = 100 on an axis, 0..100 is
        // inside and 0..101 is not. Here a holds the lower corner and b the upper.
        bool inside = true;
        for (int axis : {axes.first, axes.second})
            if (Component(a, axis) > Component(brush->boundsMin, axis) ||
                Component(brush->boundsMax, axis) > Component(b, axis))
                inside = false;
        if (!inside)
            continue;
        if (select)
            brush->flags |= BRUSH_SELECTED;
        else
            brush->flags &= ~BRUSH_SELECTED;
    }
}

bool CKELDODoc::PickEntity(const Vector3& p, int viewType) {
    double best = 200000.0;
    int candidate = -1;
    for (int i = 0; i < static_cast<int>(entities.size()); ++i) {
        const double d = entities[i].PlaneDistance(p, viewType);
        if (d < best) {
            best = d;
            candidate = i;
        }
    }
    // A distance of exactly 100 still counts; on a tie the entity with the lower index wins.
    if (candidate < 0 || best > 100.0)
        return false;
    currentEntity = candidate;
    return true;
}

} // namespace keldo
