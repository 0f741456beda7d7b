// SPDX-License-Identifier: GPL-2.0-or-later
#include "csg/RebuildLimits.h"
#include "document/ChangeRecorder.h"
#include "document/Document.h"
#include "platform/Prompts.h"

#include <string>

namespace keldo {

void CKELDODoc::OnUndo() {
    MoveInHistory(&History::Undo);
}

void CKELDODoc::OnRedo() {
    MoveInHistory(&History::Redo);
}

void CKELDODoc::MoveInHistory(bool (History::*move)()) {
    // Never under a recorder still comparing (a dialog's own keys do not reach here anyway).
    if (recordingDepth_ > 0)
        return;
    FinishDrag(); // a drag under way is a step of its own, undone first
    const bool undo = move == &History::Undo;
    const std::string step = undo ? history.UndoName() : history.RedoName();
    try {
        if (!(history.*move)())
            return;
    } catch (const BrushError& e) {
        // The step left the level, its world and the history as they were.
        prompts().MessageBox(std::string(undo ? "Cannot undo " : "Cannot redo ") + step + ": " + e.what() +
                             ". The level is as it was.");
        Redraw();
        return;
    }
    // Modified unless back at the saved state; the windows follow.
    SetModifiedFlag(!history.AtSavedState());
    ++changeCount_;
    UpdateStatusBar();
    Redraw();
}

} // namespace keldo
