// SPDX-License-Identifier: GPL-2.0-or-later
#include "document/GroupDialog.h"

#include "brushes/Brush.h"
#include "document/BrushAttributesDialog.h"
#include "platform/CFormat.h"
#include "platform/Prompts.h"

#include <algorithm>

namespace keldo {

// Edits the level's groups through a sorted list and one set of fields for the selected group.
// FillGroupList rebuilds and sorts the items, finds the selection again and loads its fields, and
// StoreFields writes them back. Moving to another item stores first, so edits reach the groups
// even before Ok.
CGroupDialog::CGroupDialog(std::vector<CBGroup>& groups, CKeldoBrush* brushList, int selectedGroup)
    : groups_(groups), brushList_(brushList), selected_(selectedGroup) {
    if (selected_ < -1 || selected_ >= static_cast<int>(groups_.size()))
        selected_ = -1;
}

void CGroupDialog::FillGroupList() {
    groupItems.clear();
    for (int i = 0; i < static_cast<int>(groups_.size()); ++i)
        groupItems.push_back({groups_[i].gName + " [" + (groups_[i].gVis ? "X" : " ") + "]", i});
    // Items were added in index order, so groups with equal text stay in that order.
    std::stable_sort(groupItems.begin(), groupItems.end(),
                     [](const GroupItem& a, const GroupItem& b) { return LessNoCase(a.text, b.text); });
    // Sorting moves items, so the selection is found by group index: for groups b and a with group
    // 0 selected, b is now item 1.
    selectedItem = -1;
    for (int i = 0; i < static_cast<int>(groupItems.size()); ++i)
        if (groupItems[i].group == selected_)
            selectedItem = i;
    selected_ = selectedItem >= 0 ? groupItems[selectedItem].group : -1;
    LoadFields();
}

void CGroupDialog::LoadFields() {
    if (selected_ < 0)
        return;
    const CBGroup& g = groups_[selected_];
    name = g.gName;
    visible = g.gVis != 0;
    colour = g.gCol;
    FillBrushList();
}

void CGroupDialog::FillBrushList() {
    brushItems.clear();
    for (CKeldoBrush* b = brushList_; b; b = b->next)
        if (b->group == selected_)
            brushItems.push_back({b->name, b});
    std::stable_sort(brushItems.begin(), brushItems.end(),
                     [](const BrushItem& a, const BrushItem& b) { return LessNoCase(a.name, b.name); });
}

void CGroupDialog::StoreFields() {
    if (selected_ < 0)
        return;
    CBGroup& g = groups_[selected_];
    g.gName = name;
    g.gVis = visible ? 1 : 0;
    g.gCol = colour;
}

void CGroupDialog::SelectItem(int item) {
    StoreFields();
    if (item < 0 || item >= static_cast<int>(groupItems.size())) {
        selectedItem = -1;
        selected_ = -1;
        return;
    }
    // The group is read before the list is rebuilt, since a renamed group may sort elsewhere and
    // item would then mean another one.
    selected_ = groupItems[item].group;
    FillGroupList();
}

void CGroupDialog::DoubleClickGroup() {
    // The field is flipped, not the group, so StoreFields also saves a name or colour typed but
    // not yet stored.
    visible = !visible;
    StoreFields();
    FillGroupList();
}

bool CGroupDialog::DoubleClickBrush(int item, Prompts& prompts) {
    if (item < 0 || item >= static_cast<int>(brushItems.size()))
        return false;
    CKeldoBrush& brush = *brushItems[static_cast<size_t>(item)].brush;
    CBrushAttributesDialog attributes(brush);
    if (!prompts.RunAttributesDialog(attributes))
        return false;
    attributes.Apply(brush);
    // A new name is a new place in the sorted brush list.
    if (selected_ >= 0)
        FillBrushList();
    return true;
}

} // namespace keldo
