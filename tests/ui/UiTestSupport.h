// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// Helpers the widget tests share: finding a control by object name, the texts a dialog shows,
// the tab order, the rows of a list, and acting in the modal dialog the code under test is
// about to run.

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <QtTest>

#include <functional>

namespace keldo::test {

// The child of that object name; a warning names it when there is none.
template <class T> T* Child(QWidget* w, const char* name) {
    T* c = w->findChild<T*>(QString::fromLatin1(name));
    if (!c)
        qWarning("no child %s", name);
    return c;
}

// Every text the widget shows: its labels, then its buttons, then its frame titles.
inline QStringList Texts(QWidget* w) {
    QStringList out;
    for (QLabel* l : w->findChildren<QLabel*>())
        out << l->text();
    for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
        out << b->text();
    for (QGroupBox* g : w->findChildren<QGroupBox*>())
        out << g->title();
    return out;
}

// The rows of a list, top to bottom.
inline QStringList Rows(QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// The object names of the controls Tab visits, from the first one round to it again.
inline QStringList TabOrder(QWidget* first) {
    QStringList names;
    QWidget* w = first;
    do {
        if (w->focusPolicy() & Qt::TabFocus)
            names << w->objectName();
        w = w->nextInFocusChain();
    } while (w != first);
    return names;
}

// The same for the controls of that dialog that would be shown with it, leaving out the
// dialog itself.
inline QStringList TabOrder(QWidget* dialog, QWidget* first) {
    QStringList names;
    QWidget* w = first;
    do {
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(dialog) && w != dialog)
            names << w->objectName();
        w = w->nextInFocusChain();
    } while (w != first);
    return names;
}

// Runs `act` on the modal dialog the code under test is about to run, once it is up.
inline void InNextModal(std::function<void(QWidget*)> act) {
    QTimer::singleShot(0, [act = std::move(act)] {
        QWidget* modal = QApplication::activeModalWidget();
        QVERIFY(modal);
        act(modal);
    });
}

// Clicks a button of that modal dialog.
inline void ClickInNextModal(const char* button) {
    InNextModal([button](QWidget* modal) { Child<QPushButton>(modal, button)->click(); });
}

} // namespace keldo::test
