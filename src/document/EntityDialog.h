#pragma once

#include "entities/Entity.h"

#include <string>
#include <vector>

namespace keldo {

class CKELDODoc;
class Prompts;
struct ClassRow;

// The entity editor's behaviour, on the document's entities edited in place: the entity list
// (sorted by class name), the pairs of the current entity, the Key and Value boxes and every
// button. The window shows these lists and boxes, writes what the user types into keyText and
// valueText, and calls the actions; there is no cancel of changes already made.
class CEntityDialog {
public:
    struct EntityItem {
        std::string text; // the class name, empty without a "classname" key
        int entity;
    };

    CKELDODoc* document = nullptr;
    std::vector<CEntity>* entities = nullptr;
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
    // "New Entity": the class chooser through prompts, then an entity of the chosen class.
    void NewEntity(Prompts& prompts);
    void NewLight();
    void DeleteEntity();
    void AssociateSelectedBrushes();
    void AssociateBrushGroup();
    void DisassociateBrushes();

    // A new entity from the pairs of row (nothing without one), in the document's current group,
    // becoming the current entity.
    void CreateFromRow(const ClassRow* row);

private:
    CEntity* Current();
};

// The Select Classname chooser: every class of the table in a sorted list; the result is the
// row selected last, however the dialog closed (none at first).
class CClassnameDialog {
public:
    struct ClassItem {
        std::string text;
        const ClassRow* row;
    };

    CClassnameDialog();

    std::vector<ClassItem> items; // sorted as the list box shows them
    int selectedItem = -1;
    const ClassRow* selected = nullptr;

    void SelectItem(int item);
};

} // namespace keldo
