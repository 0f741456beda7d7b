// SPDX-License-Identifier: GPL-2.0-or-later
#include "document/Document.h"

#include "document/ChangeRecorder.h"
#include "document/DocumentHost.h"
#include "platform/Prompts.h"
#include "settings/GlobalSettings.h"
#include "textures/search/WadSearch.h"

#include <cmath>
#include <limits>

namespace keldo {

namespace {

// Prompts of a document nobody asked: no messages shown, every chooser and dialog cancelled.
class SilentPrompts : public Prompts {
public:
    void MessageBox(const std::string&) override {}
    std::optional<std::string> OpenFile(const FileDialogOptions&) override { return std::nullopt; }
    std::optional<std::string> SaveFile(const FileDialogOptions&) override { return std::nullopt; }
    std::optional<Colour> ChooseColour(Colour) override { return std::nullopt; }
};

// One stateless instance, made on first use, serves every document without prompts of its own.
SilentPrompts& Silent() {
    static SilentPrompts silent;
    return silent;
}

} // namespace

CKELDODoc::CKELDODoc() : textures(Globals().palettePath, ""), prompts_(&Silent()) {
    world.textures = &textures;
    // A new level has the settings' WADs; only a refusal for size is worth a word before the
    // level's own WADs are known.
    for (const std::string& refused : AddLevelWads(textures, "", Globals().wadPath, SettingsSearchPlaces("")).overBudget)
        warnings.push_back(refused + "; the level has no textures from it");
    groups.reserve(20);
    entities.reserve(20);
    // The scratch brush is a member and stays out of brushList, so it gets its link to the
    // document here and not through AppendBrush.
    scratchBrush.document = this;
    GenerateBox(boxDialog, scratchBrush);
}

// drag_ is a member and would otherwise outlive this body, so an unfinished drag is dropped first,
// while the placed brushes still exist.
CKELDODoc::~CKELDODoc() {
    if (drag_)
        drag_->Discard();
    // The world's nodes point into the list; forget them before the brushes go.
    world.brushList = nullptr;
    DeleteAllBrushes();
}

void CKELDODoc::SetPrompts(Prompts* prompts) {
    // Null falls back to the silent set, so prompts_ is never null and prompts() can dereference
    // it unchecked.
    prompts_ = prompts ? prompts : &Silent();
}

void CKELDODoc::OnNewDocument() {
    RefreshGroupState();
    UpdateStatusBar();
}

void CKELDODoc::Redraw() {
    if (host_)
        host_->UpdateAllViews();
}

void CKELDODoc::ShowStatusMessage(const std::string& text) {
    if (host_)
        host_->ShowStatusMessage(text);
}

// A null pointer also gives 0, since the walk ends before it could match.
int CKELDODoc::BrushNumber(const CKeldoBrush* brush) const {
    int n = 1;
    for (const CKeldoBrush* b = brushList; b; b = b->next, ++n)
        if (b == brush)
            return n;
    return 0;
}

void CKELDODoc::RedrawExcept(const void* view) {
    if (host_)
        host_->UpdateOtherViews(view);
}

// tail_ and tailIndex_ are a mutable cache, which is how a const method can refresh them. With the
// cached tail at index 4 and two more brushes linked behind it, the loop ends on the last one with
// tailIndex_ at 6.
CKeldoBrush* CKELDODoc::LastBrush() const {
    if (!brushList) {
        tail_ = nullptr;
        return nullptr;
    }
    if (!tail_) {
        tail_ = brushList;
        tailIndex_ = 0;
    }
    // Brushes linked on behind the document's back are walked over once.
    while (tail_->next) {
        tail_ = tail_->next;
        ++tailIndex_;
    }
    return tail_;
}

// The result is also the copy's zero-based place: with three brushes the old tail has index 2, so
// 3 is returned; an empty list gives 0.
int CKELDODoc::AppendBrush(const CKeldoBrush& brush) {
    auto* copy = new CKeldoBrush();
    copy->CopyFrom(brush);
    copy->document = this;
    int preceding = 0;
    if (CKeldoBrush* last = LastBrush()) {
        last->next = copy;
        copy->prev = last;
        preceding = tailIndex_ + 1;
    } else {
        brushList = copy;
    }
    tail_ = copy;
    tailIndex_ = preceding;
    // Numbering is by nextBrushId, not by place in the list. InsertBrushAt keeps the id it is
    // given and leaves this counter alone.
    copy->id = nextBrushId++;
    world.brushList = brushList;
    return preceding;
}

std::vector<int> CKELDODoc::BrushIds() const {
    std::vector<int> ids;
    for (const CKeldoBrush* b = brushList; b; b = b->next)
        ids.push_back(b->id);
    return ids;
}

std::unordered_map<int, CKeldoBrush*> CKELDODoc::BrushesById() const {
    std::unordered_map<int, CKeldoBrush*> byId;
    // If two brushes share an id, emplace keeps the first in list order.
    for (CKeldoBrush* b = brushList; b; b = b->next)
        byId.emplace(b->id, b);
    return byId;
}

void CKELDODoc::InsertBrushAt(const CKeldoBrush& source, int id, int position) {
    auto* copy = new CKeldoBrush();
    copy->CopyFrom(source);
    copy->document = this;
    copy->id = id;
    CKeldoBrush* before = nullptr; // the brush the copy follows
    CKeldoBrush* after = brushList;
    // In a list A B C D, position 2 stops with before at B and after at C. Position 0 makes the
    // copy the new head.
    for (int i = 0; i < position && after; ++i) {
        before = after;
        after = after->next;
    }
    copy->prev = before;
    copy->next = after;
    if (before)
        before->next = copy;
    else
        brushList = copy;
    if (after)
        after->prev = copy;
    // An insertion ahead of the tail would leave tailIndex_ one too low, and AppendBrush would
    // then answer a wrong count.
    ForgetTail();
    world.brushList = brushList;
}

void CKELDODoc::DestroyBrush(CKeldoBrush* brush) {
    // The brush under edit may be the one being freed, so editing returns to the scratch brush
    // before the pointer dangles.
    if (brush == currentBrush) {
        currentBrush = &scratchBrush;
        editingPlacedBrush = 0;
    }
    // The head moves on before Unlink, while brush->next still gives the rest of the list.
    if (brush == brushList)
        brushList = brush->next;
    brush->Unlink();
    ForgetTail();
    world.brushList = brushList;
    delete brush;
}

// A BrushError from the rebuild is not caught here; OnQuickBsp and OnImportMap each handle it and
// announce the rebuild to their ChangeRecorder beforehand.
void CKELDODoc::RebuildWorldQuickly() {
    world.brushList = brushList;
    world.QuickRebuild(nullptr, false);
}

std::string CKELDODoc::UndoName() const {
    // A drag under way is recorded as it is undone.
    return drag_ ? drag_->name() : history.UndoName();
}

std::string CKELDODoc::RedoName() const {
    return history.RedoName();
}

int CKELDODoc::CountBrushes() const {
    int n = 0;
    for (const CKeldoBrush* b = brushList; b; b = b->next)
        ++n;
    return n;
}

void CKELDODoc::DeleteAllBrushes() {
    if (editingPlacedBrush) {
        currentBrush = &scratchBrush;
        editingPlacedBrush = 0;
    }
    // The chain is detached from the document and the world first, and freed only through this
    // local pointer.
    CKeldoBrush* b = brushList;
    brushList = nullptr;
    ForgetTail();
    world.brushList = nullptr;
    // No world node may keep pointing at a brush freed here.
    world.RelinkBrushes(nullptr);
    while (b) {
        CKeldoBrush* next = b->next;
        delete b;
        b = next;
    }
}

// With five entities, links 0 to 4 count and 5 gives -1. A world brush gives -1 whatever its
// entity field holds.
int CKELDODoc::EntityOf(const CKeldoBrush& brush) const {
    if (!brush.IsEntityBrush() || brush.entity < 0 || brush.entity >= static_cast<int>(entities.size()))
        return -1;
    return brush.entity;
}

// Call this after groups or memberships change: colours are copied into brushes and entities, not
// looked up when drawing. A group index outside the array gives white.
void CKELDODoc::RefreshGroupState() {
    for (CKeldoBrush* b = brushList; b; b = b->next) {
        const int g = GroupOf(*b);
        b->colour = g >= 0 ? groups[g].gCol : kWhite;
    }
    for (CEntity& e : entities) {
        const int g = GroupOf(e);
        e.colour = g >= 0 ? groups[g].gCol : kWhite;
    }
    ApplyVisibility();
    if (host_)
        host_->FillGroupCombo();
}

void CKELDODoc::ApplyVisibility() {
    const int current = CurrentGroupOrNone();
    auto groupShown = [&](int g) {
        switch (visibilityMode) {
        case cmd::kShowVisibleGroups:
            // Brushes and entities in no group are hidden in this mode.
            return g >= 0 && groups[g].gVis != 0;
        case cmd::kShowCurrentGroup:
            // Without a valid current group both sides are -1, so exactly the ungrouped brushes
            // and entities are shown.
            return g == current;
        default:
            return true;
        }
    };
    for (CKeldoBrush* b = brushList; b; b = b->next) {
        const bool allowed = showEntities || !b->IsEntityBrush();
        const int flags =
            allowed && groupShown(GroupOf(*b)) ? b->flags | BRUSH_VISIBLE : b->flags & ~BRUSH_VISIBLE;
        // The rebuilds take only visible world brushes: the world no longer follows from the list.
        if (flags != b->flags && !b->IsEntityBrush())
            worldFresh_ = false;
        b->flags = flags;
    }
    // Entities follow the group rule alone; showEntities above affects only the entity brushes.
    for (CEntity& e : entities) {
        if (groupShown(GroupOf(e)))
            e.eFlags |= ENTITY_VISIBLE;
        else
            e.eFlags &= ~ENTITY_VISIBLE;
    }
}

void CKELDODoc::UpdateStatusBar() {
    if (!host_)
        return;
    // The grid is kept between 1 and far below the int range, so truncation is safe here.
    const double g = std::trunc(gridSize);
    // Converting a double beyond the int range is undefined, so the pane's value is capped. From
    // 64, 25 doublings reach 2147483648, one past the largest 32-bit int.
    const int grid = g >= static_cast<double>(std::numeric_limits<int>::max())
                         ? std::numeric_limits<int>::max()
                         : static_cast<int>(g);
    host_->SetGridPaneText(grid, snapToGrid != 0);
}

bool CKELDODoc::AnySelected() const {
    for (const CKeldoBrush* b = brushList; b; b = b->next)
        if (b->IsSelected())
            return true;
    for (const CEntity& e : entities)
        if (e.IsSelected())
            return true;
    return false;
}

void CKELDODoc::ReadEntityOrigins() {
    for (CEntity& e : entities)
        e.ReadOrigin();
}

// The level is not marked modified by a grid change.
void CKELDODoc::ChangeGridSize(bool up) {
    if (up) {
        // Doubling has no limit of its own; only a value no longer finite is refused.
        if (std::isfinite(gridSize * 2.0))
            gridSize *= 2.0;
    } else if (gridSize >= 2.0) {
        // Halving needs at least 2, so it never goes below 1: 3 becomes 1.5 and stays there.
        gridSize *= 0.5;
    }
    UpdateStatusBar();
    Redraw();
}

} // namespace keldo
