#include "document/Document.h"

namespace keldo {

void CKELDODoc::ApplyToWorld(CKeldoBrush& brush, int number) {
    world.ApplyBrush(brush, number);
}

void CKELDODoc::AddOrSubtract(int operation) {
    SetModifiedFlag();
    currentBrush->operation = operation;
    if (editingPlacedBrush) {
        // A placed brush only changes its operation; the world waits for a rebuild.
        currentBrush = &scratchBrush;
        editingPlacedBrush = 0;
        Redraw();
        return;
    }
    scratchBrush.group = CurrentGroupOrNone();
    const int n = AppendBrush(scratchBrush);
    RefreshGroupState();
    ApplyToWorld(scratchBrush, n);
    Redraw();
}

void CKELDODoc::OnDeleteBrush() {
    if (!editingPlacedBrush || currentBrush == &scratchBrush)
        return;
    CKeldoBrush* doomed = currentBrush;
    if (doomed == brushList)
        brushList = doomed->next;
    doomed->Unlink();
    ForgetTail();
    currentBrush = &scratchBrush;
    editingPlacedBrush = 0;
    // The world must know the new head before anything walks it again, and none of its nodes
    // may keep pointing at the freed brush.
    world.brushList = brushList;
    delete doomed;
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
    if (currentBrush != &scratchBrush)
        scratchBrush.CopyFrom(*currentBrush);
    scratchBrush.document = this;
    currentBrush = &scratchBrush;
    editingPlacedBrush = 0;
    // The scratch brush is saved with the level.
    SetModifiedFlag();
    Redraw();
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
