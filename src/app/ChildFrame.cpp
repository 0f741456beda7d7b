// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/ChildFrame.h"

#include <QCloseEvent>
#include <QEvent>

namespace keldo {

// Keeps the window's title to the last one that began with "-", lets the guard veto a close, and
// has Qt delete the window once a close is accepted.
CChildFrame::CChildFrame(QWidget* parent) : QMdiSubWindow(parent) {
    setAttribute(Qt::WA_DeleteOnClose);
}

bool CChildFrame::event(QEvent* e) {
    if (e->type() == QEvent::WindowTitleChange && !restoring_) {
        const QString requested = windowTitle();
        if (requested.startsWith('-')) {
            title_ = requested;
        } else if (requested != title_) {
            // setWindowTitle re-enters event() at once; the flag passes that inner change straight
            // to the base class.
            restoring_ = true;
            setWindowTitle(title_);
            restoring_ = false;
            return true;
        }
    }
    return QMdiSubWindow::event(e);
}

void CChildFrame::closeEvent(QCloseEvent* e) {
    if (closeGuard_ && !closeGuard_()) {
        e->ignore();
        return;
    }
    QMdiSubWindow::closeEvent(e);
}

} // namespace keldo
