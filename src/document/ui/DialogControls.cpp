// SPDX-License-Identifier: GPL-2.0-or-later
#include "document/ui/DialogControls.h"

#include "document/ui/DialogUnits.h"

#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>

namespace keldo {

// Makes buttons, frames and lists that are placed through DialogUnits as they are created, and
// refills lists. The parent owns each control, so callers need not delete it; the object name is
// set for buttons and lists but not for frames.
QPushButton* NewButton(QWidget* parent, const QString& text, const char* name, const DialogUnits& du, int x,
                       int y, int w, int h) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false);
    du.Place(button, x, y, w, h);
    return button;
}

QGroupBox* NewFrame(QWidget* parent, const QString& title, const DialogUnits& du, int x, int y, int w,
                    int h) {
    auto* frame = new QGroupBox(title, parent);
    du.PlaceFrame(frame, x, y, w, h);
    return frame;
}

QListWidget* NewList(QWidget* parent, const char* name, const DialogUnits& du, int x, int y, int w, int h) {
    auto* list = new QListWidget(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    du.Place(list, x, y, w, h);
    return list;
}

void ShowList(QListWidget* list, const QStringList& texts, int selected) {
    // Changing the rows or the selection here would otherwise reach the list's own handlers as if
    // the user had done it.
    const QSignalBlocker block(list);
    if (list->count() != texts.size()) {
        list->clear();
        list->addItems(texts);
    } else {
        for (int i = 0; i < texts.size(); ++i)
            list->item(i)->setText(texts[i]);
    }
    // An index past the end is treated like -1, so a stale selection shows as none.
    if (selected >= 0 && selected < list->count()) {
        list->setCurrentRow(selected);
    } else {
        list->setCurrentRow(-1);
        list->clearSelection();
    }
}

} // namespace keldo
