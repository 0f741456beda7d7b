#include "document/Document.h"
#include "document/GroupDialog.h"
#include "platform/Prompts.h"

namespace keldo {

int CKELDODoc::AppendGroup(const CBGroup& group) {
    groups.emplace_back();
    groups.back() = group;
    return static_cast<int>(groups.size()) - 1;
}

void CKELDODoc::AddSelectedToGroup() {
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
    const int n = AppendGroup(CBGroup{});
    currentGroup = n;
    groups[n].ComputeCentre(brushList, n);
    AddSelectedToGroup();
    OnGroupEditor();
}

void CKELDODoc::OnGroupEditor() {
    CGroupDialog dialog(groups, brushList, CurrentGroupOrNone());
    dialog.Open();
    if (prompts().RunGroupDialog(dialog))
        dialog.Ok();
    else
        dialog.Cancel();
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
