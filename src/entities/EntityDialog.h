#pragma once

#include "entities/Entity.h"

#include <vector>

namespace keldo {

class CKELDODoc;
struct ClassRow;

// What the entity editor works on: the document (whose brushes it associates), the document's
// entities, edited in place, and which entity and pair are shown.
class CEntityDialog {
public:
    CKELDODoc* document = nullptr;
    std::vector<CEntity>* entities = nullptr;
    int currentEntity = 0;
    int currentPair = -1;
};

// The Select Classname chooser: the table row picked last, none at first.
class CClassnameDialog {
public:
    const ClassRow* selected = nullptr;
};

} // namespace keldo
