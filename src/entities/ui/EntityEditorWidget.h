#pragma once

#include "document/EntityDialog.h"

#include <QDialog>

class QLineEdit;
class QListWidget;

namespace keldo {

class Prompts;

// The entity editor's window: the pairs of the current entity with the Key and Value boxes,
// the entity list by class name, the entity buttons and the associations. A box's text takes
// effect when the box loses the focus; the dialog edits the level as it goes and only closes.
class CEntityEditorWidget : public QDialog {
    Q_OBJECT
public:
    CEntityEditorWidget(CEntityDialog& dialog, Prompts& prompts, QWidget* parent = nullptr);

    QListWidget* pairList() const { return pairs_; }
    QListWidget* entityList() const { return entities_; }
    QLineEdit* keyBox() const { return key_; }
    QLineEdit* valueBox() const { return value_; }

    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowAll();

    CEntityDialog& dialog_;
    Prompts& prompts_;
    QListWidget* pairs_;
    QLineEdit* key_;
    QLineEdit* value_;
    QListWidget* entities_;
};

// "Select Classname": the sorted list of classes and OK; a double click accepts.
class CClassnameDialogWidget : public QDialog {
    Q_OBJECT
public:
    CClassnameDialogWidget(CClassnameDialog& dialog, QWidget* parent = nullptr);

    QListWidget* classList() const { return list_; }

private:
    CClassnameDialog& dialog_;
    QListWidget* list_;
};

// Runs the entity editor modally on an opened CEntityDialog; the class chooser of New Entity
// runs through prompts. Answers true: the editor has only a Close.
bool RunEntityEditorQt(QWidget* parent, CEntityDialog& dialog, Prompts& prompts);
// Runs the class chooser; true for OK or a double click. The result is dialog.selected either way.
bool RunClassnameDialogQt(QWidget* parent, CClassnameDialog& dialog);

} // namespace keldo
