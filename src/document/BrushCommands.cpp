// SPDX-License-Identifier: GPL-2.0-or-later
#include "csg/RebuildLimits.h"
#include "document/ChangeRecorder.h"
#include "document/Document.h"
#include "platform/CFormat.h"

namespace keldo {

namespace {

const char* OperationName(int operation) {
    return operation == BRUSH_SUBTRACT ? "subtractive" : "additive";
}

} // namespace

void CKELDODoc::ApplyToWorld(CKeldoBrush& brush, int number) {
    // An entity's brush is a model of its own: the world stays as it is.
    if (brush.IsEntityBrush())
        return;
    world.ApplyBrush(brush, number);
}

void CKELDODoc::AddOrSubtract(int operation) {
    const bool add = operation == BRUSH_ADD;
    ChangeRecorder change(*this, add ? "Add Brush" : "Subtract Brush", ChangeRecorder::kCurrentBrush);
    if (editingPlacedBrush && currentBrush != &scratchBrush) {
        change.Rename(add ? "Make Brush Additive" : "Make Brush Subtractive");
        ChangePlacedOperation(operation);
        return;
    }
    CKeldoBrush& operated = *currentBrush;
    const int savedOperation = operated.operation;
    operated.operation = operation;
    if (editingPlacedBrush) {
        SetModifiedFlag();
        currentBrush = &scratchBrush;
        editingPlacedBrush = 0;
        Redraw();
        return;
    }
    const int savedGroup = scratchBrush.group;
    scratchBrush.group = CurrentGroupOrNone();
    const int n = AppendBrush(scratchBrush);
    // The world takes the placed copy, numbered by its id as the rebuilds number it, so its
    // nodes find their brush again after the list changes.
    CKeldoBrush& placed = *LastBrush();
    RefreshGroupState();
    // A brush the world cannot take: the world is as it was (the CSG saw to it), and so is the
    // level, without the new brush and without a step to undo.
    auto refuse = [&] {
        change.Discard();
        DestroyBrush(&placed);
        --nextBrushId;
        scratchBrush.group = savedGroup;
        operated.operation = savedOperation;
        RefreshGroupState();
    };
    try {
        ApplyToWorld(placed, placed.id);
    } catch (const BrushError& e) {
        refuse();
        throw e.At(n);
    } catch (...) {
        refuse();
        throw;
    }
    change.AppliedBrush(placed.id);
    SetModifiedFlag();
    Redraw();
}

void CKELDODoc::ChangePlacedOperation(int operation) {
    // A placed brush only changes its operation and the world waits for a rebuild. The change
    // is a step of the history, and the status bar says what it did.
    const std::string brush = "Brush " + FormatInt(BrushNumber(currentBrush));
    if (currentBrush->operation == operation) {
        ShowStatusMessage(brush + " is already " + OperationName(operation) + "; back to the new brush");
    } else {
        currentBrush->operation = operation;
        SetModifiedFlag();
        ShowStatusMessage(brush + " is now " + OperationName(operation) +
                          " (Undo takes it back); Quick BSP rebuilds the world with it");
    }
    currentBrush = &scratchBrush;
    editingPlacedBrush = 0;
    Redraw();
}

void CKELDODoc::OnDeleteBrush() {
    if (!editingPlacedBrush || currentBrush == &scratchBrush)
        return;
    ChangeRecorder change(*this, "Delete Brush", ChangeRecorder::kCurrentBrush);
    // The world keeps the brush's polygons until the next rebuild, but none of its nodes may
    // keep pointing at the freed brush.
    DestroyBrush(currentBrush);
    world.RelinkBrushes(brushList);
    Redraw();
    SetModifiedFlag();
}

void CKELDODoc::OnNextBrush() {
    if (currentBrush->next)
        currentBrush = currentBrush->next;
    Redraw();
}

void CKELDODoc::OnPreviousBrush() {
    if (currentBrush->prev)
        currentBrush = currentBrush->prev;
    Redraw();
}

void CKELDODoc::OnCopyToCurrent() {
    ChangeRecorder change(*this, "Copy to Current", ChangeRecorder::kScratch);
    if (currentBrush != &scratchBrush)
        scratchBrush.CopyFrom(*currentBrush);
    scratchBrush.document = this;
    currentBrush = &scratchBrush;
    editingPlacedBrush = 0;
    // The scratch brush is saved with the level.
    SetModifiedFlag();
    Redraw();
}

void CKELDODoc::ApplyTexture(const std::string& name) {
    // Picked faces take the texture themselves, the rest of their brushes keeping theirs.
    if (!pickedFaces.empty()) {
        ApplyTextureToPickedFaces(name);
        return;
    }
    ChangeRecorder change(*this, "Apply Texture", ChangeRecorder::kCurrentBrush);
    currentBrush->SetName(name);
    // The name is saved with the level: closing must not lose it.
    SetModifiedFlag();
}

void CKELDODoc::DeleteSelected() {
    switch (mode) {
    case cmd::kModeMoveRotate:
    case cmd::kModeScale:
    case cmd::kModeShear:
        OnDeleteBrush();
        break;
    case cmd::kModeEntity:
        if (currentEntity >= 0 && currentEntity < static_cast<int>(entities.size())) {
            // The entity's brushes become world brushes, later entities' brushes renumbered.
            ChangeRecorder change(*this, "Delete Entity",
                                  ChangeRecorder::kEntities | ChangeRecorder::kAllBrushes);
            RemoveEntity(currentEntity);
            currentEntity -= 1;
            SetModifiedFlag();
        }
        break;
    default:
        break;
    }
    Redraw();
}

} // namespace keldo
