// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QString>
#include <QStringList>

class QGroupBox;
class QListWidget;
class QPushButton;
class QWidget;

namespace keldo {

class DialogUnits;

// Controls of the dialogs laid out in dialog units, made and placed in one step.

// A push button that never becomes the default by taking the focus.
QPushButton* NewButton(QWidget* parent, const QString& text, const char* name, const DialogUnits& du, int x,
                       int y, int w, int h);
QGroupBox* NewFrame(QWidget* parent, const QString& title, const DialogUnits& du, int x, int y, int w, int h);
// A list box whose vertical scroll bar is always shown.
QListWidget* NewList(QWidget* parent, const char* name, const DialogUnits& du, int x, int y, int w, int h);

// Shows texts in a list in the given order with one row selected (-1 none). Items are reused
// when the count is the same, so a refill from inside the list's own click deletes nothing.
void ShowList(QListWidget* list, const QStringList& texts, int selected);

} // namespace keldo
