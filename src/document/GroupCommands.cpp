// SPDX-License-Identifier: GPL-2.0-or-later
#include "document/ChangeRecorder.h"
#include "document/Document.h"
#include "document/GroupDialog.h"
#include "platform/Prompts.h"

namespace keldo {

// Changes which brushes and entities belong to a group, which group is current and how the level's
// visibility is applied. The membership and editor commands make a ChangeRecorder before touching
// anything, then refresh the group state, redraw and mark the level modified. Switching the
// movement mode, the current group or the visibility mode makes no recorder. CreateGroup is built
// from AppendGroup, AddSelectedToGroup and OnGroupEditor, run in that order.
void CKELDODoc::OnGroupMovementMode() {
    // A drag under way ends with the brushes it began on.
    FinishDrag();
    groupMovementMode = !groupMovementMode;
    const int g = CurrentGroupOrNone();
    if (!groupMovementMode)
        ShowStatusMessage("Group movement off: drags move the brush");
    else if (g < 0)
        ShowStatusMessage("Group movement on, but no group is current: choose one in the group bar");
    else
        ShowStatusMessage("Group movement on: drags move the group " + groups[g].gName);
}

int CKELDODoc::AppendGroup(const CBGroup& group) {
    groups.emplace_back();
    groups.back() = group;
    // With three groups already present, the new one is returned as index 3.
    return static_cast<int>(groups.size()) - 1;
}

void CKELDODoc::AddSelectedToGroup() {
    ChangeRecorder change(*this, "Add to Group", ChangeRecorder::kAllBrushes | ChangeRecorder::kEntities);
    // With no current group g is negative, so the selected brushes and entities end up in no
    // group.
    const int g = CurrentGroupOrNone();
    const Vector3 pivot = g >= 0 ? groups[g].centre : Vector3{};
    for (CKeldoBrush* b = brushList; b; b = b->next)
        if (b->IsSelected()) {
            b->group = g;
            b->SetGroupPivot(pivot);
            b->flags &= ~BRUSH_SELECTED;
        }
    for (CEntity& e : entities) {
        if (e.IsSelected())
            e.eGroup = g;
        e.eFlags &= ~ENTITY_SELECTED;
    }
    RefreshGroupState();
    Redraw();
    SetModifiedFlag();
}

void CKELDODoc::RemoveSelectedFromGroup() {
    ChangeRecorder change(*this, "Remove from Group",
                          ChangeRecorder::kAllBrushes | ChangeRecorder::kEntities);
    for (CKeldoBrush* b = brushList; b; b = b->next)
        if (b->IsSelected()) {
            b->group = -1;
            b->SetGroupPivot({128, 128, 128});
            b->flags &= ~BRUSH_SELECTED;
        }
    for (CEntity& e : entities) {
        if (e.IsSelected())
            e.eGroup = -1;
        e.eFlags &= ~ENTITY_SELECTED;
    }
    RefreshGroupState();
    Redraw();
    SetModifiedFlag();
}

void CKELDODoc::CreateGroup() {
    ChangeRecorder change(*this, "Create Group",
                          ChangeRecorder::kAllBrushes | ChangeRecorder::kEntities | ChangeRecorder::kGroups);
    const int n = AppendGroup(CBGroup{});
    // AddSelectedToGroup takes its target from the current group, so the new one must be made
    // current first.
    currentGroup = n;
    groups[n].ComputeCentre(brushList, n);
    AddSelectedToGroup();
    // The group is already in the level here, so cancelling the editor does not remove it.
    OnGroupEditor();
}

void CKELDODoc::OnGroupEditor() {
    // The brush list's double click edits any brush's attributes.
    ChangeRecorder change(*this, "Edit Groups", ChangeRecorder::kAllBrushes | ChangeRecorder::kGroups);
    CGroupDialog dialog(groups, brushList, CurrentGroupOrNone());
    dialog.Open();
    if (prompts().RunGroupDialog(dialog))
        dialog.Ok();
    else
        dialog.Cancel();
    // Taken after Cancel as well as Ok, since the selection may have moved in the dialog.
    currentGroup = dialog.Result();
    RefreshGroupState();
    Redraw();
    SetModifiedFlag();
}

void CKELDODoc::SelectGroup(int index) {
    currentGroup = ValidGroup(index) ? index : -1;
    RefreshGroupState();
    Redraw();
}

void CKELDODoc::SetVisibilityMode(int m) {
    visibilityMode = m;
    ApplyVisibility();
    Redraw();
}

} // namespace keldo
