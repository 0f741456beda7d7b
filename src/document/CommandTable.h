// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <vector>

namespace keldo {

class CKELDODoc;

// What a menu item or tool-bar button shows for a command.
struct CommandState {
    bool enabled = false;
    bool checked = false;
    bool operator==(const CommandState&) const = default;
};

// One command the document handles: its id, its menu text, its handler (null for the
// commands that have none and stay disabled) and its enable/check rule.
struct DocumentCommand {
    int id;
    const char* menuText;
    void (CKELDODoc::*handler)();
    CommandState (*update)(const CKELDODoc&);
};

// Every command of the level window that the document handles, in menu order.
const std::vector<DocumentCommand>& DocumentCommands();
// The entry of id, or null when the document does not handle it.
const DocumentCommand* FindDocumentCommand(int id);

} // namespace keldo
