// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "document/EntityDialog.h"
#include "entities/ui/ClassnameDialogWidget.h"

#include <QDialog>

class QLineEdit;
class QListWidget;

namespace keldo {

class CEntityClassPane;
class Prompts;

// The entity editor's window: the pairs of the current entity with the Key and Value boxes,
// the entity list by class name, the entity buttons and the associations, and to their right
// the class pane with the keys the entity's class defines. A box's text takes effect when the
// box loses the focus; the dialog edits the level as it goes and only closes.
class CEntityEditorWidget : public QDialog {
    Q_OBJECT
public:
    CEntityEditorWidget(CEntityDialog& dialog, Prompts& prompts, QWidget* parent = nullptr);

    QListWidget* pairList() const { return pairs_; }
    QListWidget* entityList() const { return entities_; }
    QLineEdit* keyBox() const { return key_; }
    QLineEdit* valueBox() const { return value_; }
    CEntityClassPane* classPane() const { return classPane_; }

    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Where the class pane stands, in dialog units.
    static constexpr int kClassPaneX = 444;
    static constexpr int kClassPaneWidth = 250;
    static constexpr int kHeight = 335;

    void ShowAll();

    CEntityDialog& dialog_;
    Prompts& prompts_;
    QListWidget* pairs_;
    QLineEdit* key_;
    QLineEdit* value_;
    QListWidget* entities_;
    CEntityClassPane* classPane_;
};

// Runs the entity editor modally on an opened CEntityDialog; the class chooser of New Entity
// runs through prompts. Answers true: the editor has only a Close.
bool RunEntityEditorQt(QWidget* parent, CEntityDialog& dialog, Prompts& prompts);

} // namespace keldo
