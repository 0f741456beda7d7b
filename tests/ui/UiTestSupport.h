#pragma once

// Helpers the widget tests share: finding a control by object name, the tab order, and acting
// in the modal dialog the code under test is about to run.

#include <QApplication>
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
