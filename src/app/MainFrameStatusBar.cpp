// SPDX-License-Identifier: GPL-2.0-or-later
// The main frame's status bar: the state text (what is edited, the tool and the axis lock), the
// geometry and cursor panes the views feed, the grid pane, and passing messages.

#include "app/Level.h"
#include "app/MainFrame.h"
#include "document/Document.h"
#include "settings/GlobalSettings.h"
#include "views/StatusTexts.h"
#include "views/ui/KeldoView.h"

#include <QFrame>
#include <QLabel>
#include <QStatusBar>

namespace keldo {

void CMainFrame::BuildStatusBar() {
    messagePane_ = new QLabel("For Help, press F1", statusBar());
    messagePane_->setObjectName("statePane");
    statusBar()->addWidget(messagePane_, 1);
    geometryPane_ = new QLabel(statusBar());
    geometryPane_->setObjectName("geometryPane");
    geometryPane_->setToolTip("What is edited: size and bounds, or what the drag changes (Quake axes)");
    statusBar()->addPermanentWidget(geometryPane_);
    cursorPane_ = new QLabel(statusBar());
    cursorPane_->setObjectName("cursorPane");
    cursorPane_->setToolTip("The point under the cursor, or the camera's place (Quake axes)");
    cursorPane_->setMinimumWidth(cursorPane_->fontMetrics().horizontalAdvance("X -12288  Y -12288") + 8);
    statusBar()->addPermanentWidget(cursorPane_);
    gridPane_ = new QLabel(statusBar());
    gridPane_->setObjectName("gridPane");
    // The indicator panes are sunk into the bar, each apart from the next.
    for (QLabel* pane : {geometryPane_, cursorPane_, gridPane_}) {
        pane->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        pane->setContentsMargins(4, 0, 4, 0);
    }
    gridPane_->setMinimumWidth(gridPane_->fontMetrics().horizontalAdvance("GridSize:     Snap Off  ") + 8);
    statusBar()->addPermanentWidget(gridPane_);
}

QString CMainFrame::gridPaneText() const {
    return gridPane_->text();
}
QString CMainFrame::stateText() const {
    return messagePane_->text();
}
QString CMainFrame::geometryPaneText() const {
    return geometryPane_->text();
}
QString CMainFrame::cursorPaneText() const {
    return cursorPane_->text();
}

void CMainFrame::ShowStatusMessage(const QString& text) {
    statusBar()->showMessage(text, 5000);
}

void CMainFrame::UpdateStatusPanes() {
    CLevel* level = activeLevel();
    if (!level) {
        messagePane_->setText("For Help, press F1");
        geometryPane_->clear();
        cursorPane_->clear();
        return;
    }
    CKELDODoc& doc = level->doc();
    CKELDOView* view = activeView();
    const int axes = view ? view->state().axisMask : Globals().activeAxisMask;
    messagePane_->setText(QString::fromStdString(EditingText(doc) + "  |  " +
                                                 ToolText(doc.mode, axes, doc.groupMovementMode != 0)));
    // A drag keeps the pane for what it changes, step by step.
    auto* grabber = qobject_cast<CKELDOView*>(QWidget::mouseGrabber());
    if (!grabber || !grabber->Dragging())
        geometryPane_->setText(QString::fromStdString(GeometryText(doc, false)));
}

void CMainFrame::SetGridPaneText(int gridSize, bool snap) {
    gridPane_->setText(QString::asprintf("Gridsize: %d %s", gridSize, snap ? "Snap On" : "Snap Off"));
}

} // namespace keldo
