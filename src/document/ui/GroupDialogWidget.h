// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "document/GroupDialog.h"

#include <QDialog>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace keldo {

class CColourButton;
class Prompts;

// "Group Attributes": the level's groups, and the name, colour, visibility and brushes of the
// selected one. The window shows the behaviour class's lists and fields and hands them back
// before every action that stores them.
class CGroupDialogWidget : public QDialog {
    Q_OBJECT
public:
    CGroupDialogWidget(CGroupDialog& dialog, Prompts& prompts, QWidget* parent = nullptr);

    QListWidget* groupList() const { return groups_; }
    QListWidget* brushList() const { return brushes_; }
    CColourButton* colourButton() const { return colour_; }

private:
    void ShowGroupList();
    void ShowFields();
    void ShowBrushList();
    void TakeFields();

    CGroupDialog& dialog_;
    Prompts& prompts_;
    QListWidget* groups_;
    QLineEdit* name_;
    CColourButton* colour_;
    QPushButton* visible_;
    QListWidget* brushes_;
};

// Runs the dialog modally on an opened CGroupDialog; true for OK. The brush list's double click
// opens the Brush Attributes dialog through prompts, as does the colour button's chooser.
bool RunGroupDialogQt(QWidget* parent, CGroupDialog& dialog, Prompts& prompts);

} // namespace keldo
