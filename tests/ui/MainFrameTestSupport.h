// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// Driving the editor's main frame as a user does: mouse events, windows by title, tool-bar buttons.

#include "app/MainFrame.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QToolBar>
#include <QtTest>

namespace keldo::test {

inline void SendMouse(QWidget* w, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held,
                      QPoint local) {
    QMouseEvent e(type, QPointF(local), QPointF(w->mapToGlobal(local)), button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// The shown (not minimized) window of that title ("-Top View-", with or without the level's
// name after it), or null.
inline QMdiSubWindow* WindowTitled(CMainFrame* frame, const QString& title) {
    for (QMdiSubWindow* w : frame->mdiArea()->subWindowList())
        if ((w->windowTitle() == title || w->windowTitle().startsWith(title + " ")) && !w->isMinimized())
            return w;
    return nullptr;
}

// Clicks the group bar's or the tool bar's button of a command.
inline void ClickButton(CMainFrame* frame, int id) {
    QAction* a = frame->action(id);
    QWidget* button = frame->groupBar()->widgetForAction(a);
    if (!button)
        button = frame->toolBar()->widgetForAction(a);
    QVERIFY2(button, "no tool-bar button");
    QTest::mouseClick(button, Qt::LeftButton);
}

} // namespace keldo::test
