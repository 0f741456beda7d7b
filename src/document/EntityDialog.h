// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "definitions/DefinitionSet.h"
#include "entities/Entity.h"

#include <string>
#include <vector>

namespace keldo {

class CKELDODoc;
class Prompts;
struct ClassRow;

// A key the current entity's class defines, as the class pane shows it.
struct KeyField {
    const KeyDefinition* definition; // in the dialog's definition set
    bool hasValue = false;           // the entity has the key; otherwise the default applies
    std::string value;               // the entity's value, empty when it has none

    const std::string& Name() const { return definition->name; }
    // What the field shows: the entity's value, or the default (greyed) when it has none.
    const std::string& Shown() const { return hasValue ? value : definition->defaultValue; }
};

// The entity editor's behaviour, on the document's entities edited in place: the entity list
// (sorted by class name), the pairs of the current entity, the Key and Value boxes and every
// button. "origin" is shown and taken in Quake's axes (z up), as the map is written; the level
// keeps it in the editor's. The window shows these lists and boxes, writes what the user types into keyText and
// valueText, and calls the actions; there is no cancel of changes already made.
class CEntityDialog {
public:
    struct EntityItem {
        std::string text; // the class name, empty without a "classname" key
        int entity;
    };

    // currentEntity of the world entity's item, whose pairs are the level's world keys.
    static constexpr int kWorldspawn = -2;

    CKELDODoc* document = nullptr;
    std::vector<CEntity>* entities = nullptr;
    // The classes the level is edited with; null for the built-in table.
    const DefinitionSet* definitions = nullptr;
    CEntity* worldspawn = nullptr; // listed as "worldspawn" when given
    int currentEntity = 0;
    int currentPair = -1;

    // The entity list as the sorted list box shows it, and its selected item (-1 none).
    std::vector<EntityItem> entityItems;
    int selectedEntityItem = -1;
    // The pair list, "\"key\" \"value\"" in pair order, and its selected item (-1 none).
    std::vector<std::string> pairItems;
    int selectedPairItem = -1;
    // The Key and Value boxes.
    std::string keyText;
    std::string valueText;

    // The dialog opens.
    void Open() { FillEntityList(); }

    void FillEntityList();
    // Refills the pair list and selects pair p (none when p is outside the list).
    void FillPairList(int p);
    void LoadPair();

    // The user picked an item of the entity list or the pair list (-1 for none).
    void SelectEntityItem(int item);
    void SelectPairItem(int item);
    // The Key or Value box lost the focus: its text becomes the selected pair's.
    void KeyLostFocus();
    void ValueLostFocus();
    // "New": a "NewKey" / "NewValue" pair; answers whether one was added (the window then
    // moves the focus to the Key box).
    bool NewPair();
    void DeletePair();
    // "New Entity": the class chooser through prompts, then an entity of the chosen class: a
    // point entity, or a solid one made from the selected brushes (a message, and nothing
    // made, when none is selected).
    void NewEntity(Prompts& prompts);
    void NewLight();
    void DeleteEntity();
    void AssociateSelectedBrushes();
    void AssociateBrushGroup();
    void DisassociateBrushes();

    // A new entity from the pairs of row (nothing without one), in the document's current group,
    // becoming the current entity.
    void CreateFromRow(const ClassRow* row);

    // The class pane: the current entity's class in the definitions (null when they do not
    // know it) and a field for each key it defines, in the definition's order. Every change of
    // the pairs refills them; keys the class does not define are edited as raw pairs only.
    const ClassDefinition* currentClass = nullptr;
    std::vector<KeyField> keyFields;
    void FillKeyFields();
    // A value typed or chosen for field f: the entity's pair takes it (added when missing);
    // an empty text removes the pair, so that the default applies.
    void SetKeyValue(int f, const std::string& text);
    // Flag i of a flags field: whether its bit is set in the number, and setting or clearing it.
    bool FlagIsSet(int f, int i) const;
    void SetFlag(int f, int i, bool on);
    // A colour field's colour chooser, starting from the shown colour; a cancel changes nothing.
    void ChooseKeyColour(int f, Prompts& prompts);
    // The names a target field offers, sorted, each once: for a target, the level's
    // targetnames; for a targetname, the names the level's entities target.
    std::vector<std::string> TargetChoices(int f) const;
    const DefinitionSet& Definitions() const { return definitions ? *definitions : BuiltInDefinitions(); }

    // A pair's value as the editor shows it, and a shown value as the entity keeps it.
    static std::string ShownValue(const CEntity& e, int pair);
    static std::string StoredValue(std::string_view key, const std::string& shown);

private:
    CEntity* Current();
    const KeyField* Field(int f) const;
    int SelectedBrushCount() const;
    // The current entity among the level's entities: not the world's (which has no brushes of
    // its own to associate and cannot be deleted).
    CEntity* CurrentPlaced();
};

// The Select Classname chooser: the point classes and the solid classes of the definitions in
// two sorted lists (the world's class is not offered), with the description of the class
// selected last, which is the result however the dialog closed (none at first).
class CClassnameDialog {
public:
    struct ClassItem {
        std::string text;
        const ClassDefinition* cls;
    };

    // selectedBrushes: how many brushes a solid class would be made from.
    explicit CClassnameDialog(const DefinitionSet& set = BuiltInDefinitions(), int selectedBrushes = 0);

    std::vector<ClassItem> pointItems; // sorted as the list boxes show them
    std::vector<ClassItem> solidItems;
    int selectedPointItem = -1;
    int selectedSolidItem = -1;
    const ClassDefinition* selected = nullptr;
    // What the solid list says about the brushes a solid class is made from.
    std::string solidNote;

    // A pick in one list leaves the other without a selection.
    void SelectPointItem(int item);
    void SelectSolidItem(int item);
    // The description of the class selected last ("" for none).
    std::string Description() const;
};

} // namespace keldo
