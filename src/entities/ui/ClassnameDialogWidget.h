// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "document/EntityDialog.h"

#include <QDialog>

class QLabel;
class QListWidget;

namespace keldo {

// "Select Classname": the point classes and the solid classes in two sorted lists, what the
// solid classes are made from, the description of the class picked, and OK; a double click
// accepts.
class CClassnameDialogWidget : public QDialog {
    Q_OBJECT
public:
    CClassnameDialogWidget(CClassnameDialog& dialog, QWidget* parent = nullptr);

    QListWidget* classList() const { return points_; }
    QListWidget* solidList() const { return solids_; }
    QLabel* description() const { return description_; }

private:
    void ShowSelection();

    CClassnameDialog& dialog_;
    QListWidget* points_;
    QListWidget* solids_;
    QLabel* description_;
};

// Runs the class chooser; true for OK or a double click. The result is dialog.selected either way.
bool RunClassnameDialogQt(QWidget* parent, CClassnameDialog& dialog);

} // namespace keldo
