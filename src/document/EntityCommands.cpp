// SPDX-License-Identifier: GPL-2.0-or-later
#include "document/ChangeRecorder.h"
#include "document/Document.h"
#include "document/EntityDialog.h"
#include "geometry/ViewAxes.h"
#include "platform/CFormat.h"
#include "platform/Prompts.h"

#include <cmath>

namespace keldo {

// Adds, removes, copies and edits the level's entities and works out how and where they are drawn
// or placed. Entities are known by their index in the entities vector, which currentEntity and
// each tied brush also hold, so adding at the end disturbs no index while removing has to
// renumber. Views report their position through NoteViewUsed, and a new light later takes its
// origin from that place, snapped to the grid. Commands that change entities open a ChangeRecorder
// before touching them, then redraw and set the modified flag.
int CKELDODoc::AppendEntity(const CEntity& entity) {
    entities.emplace_back();
    entities.back().CopyFrom(entity);
    return static_cast<int>(entities.size()) - 1;
}

void CKELDODoc::RemoveEntity(int i) {
    if (i < 0 || i >= static_cast<int>(entities.size()))
        return;
    entities.erase(entities.begin() + i);
    // Brushes follow the shifted indices: after entity 2 is removed, a brush tied to 2 loses its
    // entity flag and one tied to 5 now names 4.
    for (CKeldoBrush* b = brushList; b; b = b->next) {
        if (!b->IsEntityBrush())
            continue;
        if (b->entity == i)
            b->flags &= ~BRUSH_ENTITY;
        else if (b->entity > i)
            b->entity -= 1;
    }
    // Indices moved: a drag in progress no longer names the same entity.
    draggedEntity_ = -1;
}

// An index that names no entity gets a white box 16 units wide. The colour is filled on every
// path, which EntityColour relies on when it dereferences it unchecked.
PointEntityLook CKELDODoc::EntityLook(int i) const {
    if (i < 0 || i >= static_cast<int>(entities.size()))
        return {{-8, -8, -8}, {8, 8, 8}, kWhite};
    const CEntity& e = entities[static_cast<size_t>(i)];
    PointEntityLook look = LookOfClass(Definitions(), e.GetClassname());
    // An entity in no group shows its class's colour where the definitions give one.
    if (GroupOf(e) >= 0 || e.IsSelected() || i == currentEntity || !look.colour)
        look.colour = EntityDrawColour(e, i == currentEntity);
    return look;
}

Colour CKELDODoc::EntityColour(int i) const {
    return *EntityLook(i).colour;
}

void CKELDODoc::NoteViewUsed(int viewType, const Vector3& eye, const Vector3& forward) {
    constexpr double kInFront = 64.0;
    ScreenAxes axes;
    if (!PlanScreenAxes(viewType, axes)) {
        newEntityPlace = eye + forward * kInFront;
        return;
    }
    // A plan view knows only its two screen axes, so the third coordinate stays as an earlier view
    // left it.
    SetComponent(newEntityPlace, axes.right, Component(eye, axes.right));
    SetComponent(newEntityPlace, axes.up, Component(eye, axes.up));
}

// With snapping on and a grid of 16, 37 gives round(2.3125) * 16 = 32; otherwise it rounds to
// whole units. Non-finite or huge results become 0, which keeps the integer casts in
// NewEntityOriginText within range.
Vector3 CKELDODoc::NewEntityOrigin() const {
    const double step = snapToGrid && gridSize >= 1 ? gridSize : 1.0;
    auto snap = [step](double v) {
        const double s = step * std::round(v / step);
        return std::isfinite(s) && std::fabs(s) < 1e9 ? s : 0.0;
    };
    return {snap(newEntityPlace.x), snap(newEntityPlace.y), snap(newEntityPlace.z)};
}

std::string CKELDODoc::NewEntityOriginText() const {
    const Vector3 o = NewEntityOrigin();
    return FormatInt(static_cast<long long>(o.x)) + " " + FormatInt(static_cast<long long>(o.y)) + " " +
           FormatInt(static_cast<long long>(o.z));
}

void CKELDODoc::OnPlaceLight() {
    ChangeRecorder change(*this, "Place Light", ChangeRecorder::kEntities);
    CEntity light;
    light.AddPair("classname", "light");
    light.AddPair("origin", NewEntityOriginText());
    light.AddPair("light", "300");
    light.eGroup = CurrentGroupOrNone();
    light.ReadOrigin();
    currentEntity = AppendEntity(light);
    RefreshGroupState();
    Redraw();
    SetModifiedFlag();
}

void CKELDODoc::OnCopyEntity() {
    if (currentEntity < 0 || currentEntity >= static_cast<int>(entities.size()))
        return;
    ChangeRecorder change(*this, "Copy Entity", ChangeRecorder::kEntities);
    // The separate copy matters: AppendEntity grows the vector, which may move its elements and
    // leave a reference into it dangling.
    CEntity copy;
    copy.CopyFrom(entities[currentEntity]);
    currentEntity = AppendEntity(copy);
    Redraw();
    SetModifiedFlag();
}

void CKELDODoc::OnEntityEditor() {
    // The editor changes entities in place and ties brushes to them: all it did is one step.
    ChangeRecorder change(*this, "Edit Entities", ChangeRecorder::kEntities | ChangeRecorder::kAllBrushes);
    RefreshDefinitions();
    CEntityDialog dialog;
    dialog.document = this;
    dialog.entities = &entities;
    dialog.definitions = &Definitions();
    dialog.worldspawn = &worldspawn;
    if (currentEntity != -1)
        dialog.currentEntity = currentEntity;
    dialog.Open();
    prompts().RunEntityEditor(dialog);
    // However the editor closed, its current entity becomes the document's (none when the
    // index no longer names an entity).
    currentEntity = dialog.currentEntity >= 0 && dialog.currentEntity < static_cast<int>(entities.size())
                        ? dialog.currentEntity
                        : -1;
    ReadEntityOrigins();
    RefreshGroupState();
    Redraw();
    SetModifiedFlag();
}

void CKELDODoc::OnShowEntityBrushes() {
    // Only the drawing changes: the world never holds an entity's brushes.
    showEntityBrushes = !showEntityBrushes;
    Redraw();
}

// A display switch only, so it neither records a change nor marks the level modified.
void CKELDODoc::OnShowEntities() {
    showEntities = !showEntities;
    RefreshGroupState();
    Redraw();
}

} // namespace keldo
