// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "document/Group.h"
#include "platform/Colour.h"

#include <string>
#include <vector>

namespace keldo {

class CKeldoBrush;
class Prompts;

// The Group Attributes dialog's behaviour, on the level's groups edited in place. The document
// calls Open, runs the dialog through Prompts (the window shows these lists and fields and
// writes what the user types back into them) and then Ok or Cancel; Result is the group
// selected when it closed.
class CGroupDialog {
public:
    struct GroupItem {
        std::string text; // "name [X]" for a visible group, "name [ ]" otherwise
        int group;
    };
    struct BrushItem {
        std::string name;
        CKeldoBrush* brush;
    };

    CGroupDialog(std::vector<CBGroup>& groups, CKeldoBrush* brushList, int selectedGroup);

    // The group list, sorted by text as the list box shows it, and the selected item (-1 none).
    std::vector<GroupItem> groupItems;
    int selectedItem = -1;
    // The fields of the selected group.
    std::string name;
    bool visible = false;
    Colour colour = 0xFF00FF;
    std::vector<BrushItem> brushItems;

    void Open() { FillGroupList(); }
    // The user selected another item of the group list (-1 for none).
    void SelectItem(int item);
    // Double click in the group list: toggles "Group Visible" of the selected group.
    void DoubleClickGroup();
    // Double click in the brush list: the Brush Attributes dialog, through prompts, on the brush
    // of that item; the brush list then shows the names again. Answers whether it was applied.
    bool DoubleClickBrush(int item, Prompts& prompts);
    void Ok() { StoreFields(); }
    void Cancel() {}
    int Result() const { return selected_; }

    void FillGroupList();
    void LoadFields();
    void StoreFields();

private:
    void FillBrushList();

    std::vector<CBGroup>& groups_;
    CKeldoBrush* brushList_;
    int selected_;
};

} // namespace keldo
