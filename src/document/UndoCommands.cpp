#include "document/ChangeRecorder.h"
#include "document/Document.h"

namespace keldo {

void CKELDODoc::OnUndo() {
    // Not from inside a command (a dialog's own keys never reach here, but nothing may undo
    // under a recorder that is still comparing).
    if (recordingDepth_ > 0)
        return;
    FinishDrag();
    if (history.Undo())
        AfterHistoryMove();
}

void CKELDODoc::OnRedo() {
    if (recordingDepth_ > 0)
        return;
    FinishDrag();
    if (history.Redo())
        AfterHistoryMove();
}

void CKELDODoc::AfterHistoryMove() {
    SetModifiedFlag(!history.AtSavedState());
    ++changeCount_;
    UpdateStatusBar();
    Redraw();
}

} // namespace keldo
