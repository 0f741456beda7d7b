#include "document/ChangeRecorder.h"
#include "document/Document.h"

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
    if (!(history.*move)())
        return;
    // Modified unless back at the saved state; the windows follow.
    SetModifiedFlag(!history.AtSavedState());
    ++changeCount_;
    UpdateStatusBar();
    Redraw();
}

} // namespace keldo
