// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "document/EntityDialog.h"

#include <QWidget>

#include <functional>
#include <vector>

class QCheckBox;
class QGroupBox;
class QLabel;
class QTableWidget;

namespace keldo {

class Prompts;

// The entity editor's class pane: the current entity's class and its description, a row for
// each key the class defines (its label, with the description as tooltip and in the help line
// when the row is picked) with an editor fitting its type, and check boxes for a flags key in
// a box of their own, which the pane's owner places (a child of the pane's parent). A key the
// entity has no value for shows the default greyed. Every change goes through the dialog's
// key actions; onChanged then lets the editor show the new pairs.
class CEntityClassPane : public QWidget {
    Q_OBJECT
public:
    CEntityClassPane(CEntityDialog& dialog, Prompts& prompts, QWidget* parent);

    // Shows the dialog's current class and key fields.
    void Show();
    std::function<void()> onChanged;

    QLabel* classHelp() const { return classHelp_; }
    QTableWidget* keyTable() const { return table_; }
    QLabel* keyHelp() const { return keyHelp_; }
    QGroupBox* flagsBox() const { return flagsBox_; }
    // The editor of field f's value (a line edit, a combo box, or a box holding a line edit and
    // a colour button), or null.
    QWidget* ValueEditor(int f) const;
    const std::vector<QCheckBox*>& flagBoxes() const { return flagBoxes_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Rebuild();
    QWidget* NewEditor(int f);
    void ShowValue(int f);
    void ShowFlags();
    void ShowKeyHelp(int f);
    void Commit(int f, const QString& text);

    CEntityDialog& dialog_;
    Prompts& prompts_;
    QLabel* classHelp_;
    QTableWidget* table_;
    QLabel* keyHelp_;
    QGroupBox* flagsBox_;
    std::vector<QCheckBox*> flagBoxes_;
    // What the rows were built for: a new entity or class builds them again, a changed value
    // only updates them.
    int shownEntity_ = -2;
    const ClassDefinition* shownClass_ = nullptr;
    int flagsField_ = -1;
    bool updating_ = false;
};

} // namespace keldo
