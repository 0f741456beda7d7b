// SPDX-License-Identifier: GPL-2.0-or-later
#include "document/EntityDialog.h"

#include "document/Document.h"
#include "platform/CFormat.h"
#include "platform/Prompts.h"

#include <algorithm>

namespace keldo {

// Edits a level's entities in place through a sorted entity list, a pair list and the Key and
// Value boxes, and builds the class lists a new entity is chosen from. currentEntity and
// currentPair hold what is being edited as indices, which are range-checked before an entity or
// pair is read through them. Refills cascade: FillEntityList ends in FillPairList, which refreshes
// the class pane and then calls LoadPair for the boxes. Pairs are changed directly on the entity,
// while adding and removing entities goes through the document. Brushes belong to an entity by a
// flag plus the entity's index.
CEntity* CEntityDialog::Current() {
    if (currentEntity == kWorldspawn)
        return worldspawn;
    return CurrentPlaced();
}

CEntity* CEntityDialog::CurrentPlaced() {
    // kWorldspawn is -2, so the negative test turns away the world as well as an empty selection
    // (-1).
    if (!entities || currentEntity < 0 || currentEntity >= static_cast<int>(entities->size()))
        return nullptr;
    // This points into the entities vector, so fetch it again after an entity is added or removed.
    return &(*entities)[static_cast<size_t>(currentEntity)];
}

void CEntityDialog::FillEntityList() {
    entityItems.clear();
    const int count = entities ? static_cast<int>(entities->size()) : 0;
    for (int i = 0; i < count; ++i)
        entityItems.push_back({(*entities)[static_cast<size_t>(i)].GetClassname(), i});
    if (worldspawn)
        entityItems.push_back({"worldspawn", kWorldspawn});
    // The sort is stable, so entities of one class keep their level order: "light", "func_door",
    // "light" at 0, 1, 2 list as entities 1, 0, 2.
    std::stable_sort(entityItems.begin(), entityItems.end(),
                     [](const EntityItem& a, const EntityItem& b) { return LessNoCase(a.text, b.text); });
    // Sorting moves rows, so the selected row is found again by entity index; it stays -1 when
    // currentEntity is not listed.
    selectedEntityItem = -1;
    for (int i = 0; i < static_cast<int>(entityItems.size()); ++i)
        if (entityItems[static_cast<size_t>(i)].entity == currentEntity)
            selectedEntityItem = i;
    // In a level without placed entities even index 0 names nothing, so it becomes -1. The world
    // does not depend on the count and stays current.
    if (count == 0 && currentEntity != kWorldspawn)
        currentEntity = -1;
    FillPairList(0);
}

void CEntityDialog::FillPairList(int p) {
    pairItems.clear();
    selectedPairItem = -1;
    const CEntity* e = Current();
    // Runs before the null test so that the class pane is emptied too when there is no current
    // entity.
    FillKeyFields();
    // An index that names no entity (one read from a file) shows no pairs, like none.
    if (!e) {
        currentPair = -1;
        return;
    }
    for (int i = 0; i < e->PairCount(); ++i)
        pairItems.push_back("\"" + e->keys[static_cast<size_t>(i)] + "\" \"" + ShownValue(*e, i) + "\"");
    // An index outside the list, such as -1, leaves no selection, and LoadPair then clears both
    // boxes.
    if (p >= 0 && p < static_cast<int>(pairItems.size()))
        selectedPairItem = p;
    LoadPair();
}

void CEntityDialog::LoadPair() {
    currentPair = selectedPairItem;
    const CEntity* e = Current();
    if (currentPair < 0 || !e || currentPair >= e->PairCount()) {
        // Resetting the index along with the texts makes a later lost focus do nothing instead of
        // writing into some other pair.
        currentPair = -1;
        keyText.clear();
        valueText.clear();
        return;
    }
    keyText = e->keys[static_cast<size_t>(currentPair)];
    valueText = ShownValue(*e, currentPair);
}

std::string CEntityDialog::ShownValue(const CEntity& e, int pair) {
    const std::string& value = e.values[static_cast<size_t>(pair)];
    // StoredValue applies the same swap in the other direction, so the pair of functions relies on
    // two swaps giving the first text back.
    return IsOriginKey(e.keys[static_cast<size_t>(pair)]) ? SwapOriginAxes(value) : value;
}

std::string CEntityDialog::StoredValue(std::string_view key, const std::string& shown) {
    return IsOriginKey(key) ? SwapOriginAxes(shown) : shown;
}

void CEntityDialog::SelectEntityItem(int item) {
    if (item >= 0 && item < static_cast<int>(entityItems.size())) {
        selectedEntityItem = item;
        // Rows are in sorted order, so the row number must be translated to the entity index
        // stored with it.
        currentEntity = entityItems[static_cast<size_t>(item)].entity;
    } else {
        selectedEntityItem = -1;
        currentEntity = -1;
    }
    FillPairList(0);
}

void CEntityDialog::SelectPairItem(int item) {
    selectedPairItem = item >= 0 && item < static_cast<int>(pairItems.size()) ? item : -1;
    LoadPair();
}

void CEntityDialog::KeyLostFocus() {
    CEntity* e = Current();
    if (currentPair < 0 || !e || currentPair >= e->PairCount())
        return;
    // The value keeps what it shows: a key that becomes "origin", or stops being one, changes
    // the frame its numbers are kept in.
    std::string& key = e->keys[static_cast<size_t>(currentPair)];
    std::string& value = e->values[static_cast<size_t>(currentPair)];
    // Both keys are needed here, so this comes before the old one is overwritten. Renaming
    // "origin" to "angles" swaps the stored text once, and the list goes on showing the same
    // numbers.
    if (IsOriginKey(key) != IsOriginKey(keyText))
        value = SwapOriginAxes(value);
    key = keyText;
    FillPairList(currentPair);
}

void CEntityDialog::ValueLostFocus() {
    CEntity* e = Current();
    if (currentPair < 0 || !e || currentPair >= e->PairCount())
        return;
    // The conversion goes by the key the entity holds, not by keyText, which may have an edit that
    // is not yet written.
    e->values[static_cast<size_t>(currentPair)] = StoredValue(e->keys[static_cast<size_t>(currentPair)], valueText);
    // A new class name re-sorts the entity list; the current entity stays the same one.
    if (e->keys[static_cast<size_t>(currentPair)] == "classname")
        FillEntityList();
    FillPairList(currentPair);
}

bool CEntityDialog::NewPair() {
    CEntity* e = Current();
    if (!e)
        return false;
    e->AddPair("NewKey", "NewValue");
    // Selecting the last pair loads the new key and value into the boxes, ready to be overwritten.
    FillPairList(e->PairCount() - 1);
    return true;
}

void CEntityDialog::DeletePair() {
    CEntity* e = Current();
    if (currentPair < 0 || !e || currentPair >= e->PairCount())
        return;
    e->RemovePair(currentPair);
    // Indices after the removed pair have shifted, so the selection returns to the first pair, or
    // to none when the list is now empty.
    FillPairList(0);
}

int CEntityDialog::SelectedBrushCount() const {
    int n = 0;
    if (document)
        for (const CKeldoBrush* b = document->brushList; b; b = b->next)
            n += b->IsSelected();
    return n;
}

void CEntityDialog::NewEntity(Prompts& prompts) {
    const int brushes = SelectedBrushCount();
    CClassnameDialog chooser(Definitions(), brushes);
    // Closed either way, the chooser's result is the class selected last.
    prompts.RunClassnameDialog(chooser);
    const ClassDefinition* cls = chooser.selected;
    if (!cls || !document)
        return;
    const bool solid = cls->kind == ClassKind::Solid;
    // Tested before anything is created, so a refused solid class leaves no entity without brushes
    // behind.
    if (solid && brushes == 0) {
        prompts.MessageBox("A " + cls->name + " is made from brushes: select them, then make the entity.");
        return;
    }
    // This has to come first: it makes the new entity current, and AssociateSelectedBrushes ties
    // the brushes to the current entity.
    CreateFromRow(&cls->newEntity);
    if (solid)
        AssociateSelectedBrushes();
}

void CEntityDialog::NewLight() {
    // The origin given here only marks the entity as having one; CreateFromRow replaces any origin
    // that is not empty.
    static const ClassRow light{{{"classname", "light"}, {"light", "300"}, {"origin", "1 1 1"}}};
    CreateFromRow(&light);
}

void CEntityDialog::DeleteEntity() {
    if (!document || !CurrentPlaced())
        return;
    document->RemoveEntity(currentEntity);
    // The first entity becomes current; if none is left, FillEntityList turns the 0 into -1.
    currentEntity = 0;
    FillEntityList();
}

void CEntityDialog::AssociateSelectedBrushes() {
    const CEntity* e = CurrentPlaced();
    if (!document || !e)
        return;
    // Each selected brush leaves the selection, takes this entity in place of any earlier one, and
    // moves into the entity's group.
    for (CKeldoBrush* b = document->brushList; b; b = b->next)
        if (b->IsSelected()) {
            b->flags &= ~BRUSH_SELECTED;
            b->flags |= BRUSH_ENTITY;
            b->entity = currentEntity;
            b->group = e->eGroup;
        }
    document->RefreshGroupState();
}

void CEntityDialog::AssociateBrushGroup() {
    CEntity* e = CurrentPlaced();
    if (!document || !e)
        return;
    const int g = document->CurrentGroupOrNone();
    if (g < 0)
        return;
    bool any = false;
    // Here the brushes keep their group and selection, and the entity takes the group instead,
    // though only if some brush was in it.
    for (CKeldoBrush* b = document->brushList; b; b = b->next)
        if (b->group == g) {
            b->flags |= BRUSH_ENTITY;
            b->entity = currentEntity;
            any = true;
        }
    if (any)
        e->eGroup = g;
    document->RefreshGroupState();
}

void CEntityDialog::DisassociateBrushes() {
    if (!document || currentEntity == kWorldspawn)
        return;
    // Only the flag is cleared. The old index stays in b->entity, which is why the test asks for
    // the flag as well as the index.
    for (CKeldoBrush* b = document->brushList; b; b = b->next)
        if (b->IsEntityBrush() && b->entity == currentEntity)
            b->flags &= ~BRUSH_ENTITY;
    document->RefreshGroupState();
}

void CEntityDialog::CreateFromRow(const ClassRow* row) {
    if (!row || !document)
        return;
    CEntity e;
    for (const auto& [key, value] : row->pairs) {
        // An empty key ends the row, so pairs after it are not added.
        if (key.empty())
            break;
        e.AddPair(key, value);
    }
    // A point entity appears where the user was looking.
    if (!e.GetValue("origin").empty())
        e.SetValue("origin", document->NewEntityOriginText());
    // Called once the origin pair has its final text, so that it does not work from the row's
    // placeholder.
    e.ReadOrigin();
    e.eGroup = document->CurrentGroupOrNone();
    // The returned index must be in currentEntity before the refill, which uses it to select the
    // new row.
    currentEntity = document->AppendEntity(e);
    FillEntityList();
}

// The items keep pointers into set, so the set must outlive the chooser and its classes must not
// move meanwhile.
CClassnameDialog::CClassnameDialog(const DefinitionSet& set, int selectedBrushes) {
    for (const ClassDefinition& cls : set.Classes()) {
        // Every kind other than Point lands in the solid list.
        if (cls.kind == ClassKind::Point)
            pointItems.push_back({cls.name, &cls});
        else if (cls.name != "worldspawn") // the level is the world's one entity
            solidItems.push_back({cls.name, &cls});
    }
    for (auto* list : {&pointItems, &solidItems})
        std::stable_sort(list->begin(), list->end(),
                         [](const ClassItem& a, const ClassItem& b) { return LessNoCase(a.text, b.text); });
    solidNote = selectedBrushes == 0   ? "Select the brushes to make a solid entity from first."
                : selectedBrushes == 1 ? "Made from the selected brush."
                                       : "Made from the " + FormatInt(selectedBrushes) + " selected brushes.";
}

void CClassnameDialog::SelectPointItem(int item) {
    if (item < 0 || item >= static_cast<int>(pointItems.size())) {
        selectedPointItem = -1; // the result stays the class selected last
        return;
    }
    selectedPointItem = item;
    selectedSolidItem = -1;
    selected = pointItems[static_cast<size_t>(item)].cls;
}

void CClassnameDialog::SelectSolidItem(int item) {
    if (item < 0 || item >= static_cast<int>(solidItems.size())) {
        // As in the point list, selected is left alone, so a call with -1 does not cancel a class
        // picked in the other list.
        selectedSolidItem = -1;
        return;
    }
    selectedSolidItem = item;
    selectedPointItem = -1;
    selected = solidItems[static_cast<size_t>(item)].cls;
}

std::string CClassnameDialog::Description() const {
    return selected ? selected->description : std::string();
}

} // namespace keldo
