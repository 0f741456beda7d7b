// SPDX-License-Identifier: GPL-2.0-or-later
#include "entities/ui/EntityEditorWidget.h"

#include "document/ui/DialogControls.h"
#include "document/ui/DialogUnits.h"
#include "entities/ui/EntityClassPane.h"

#include <QEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <algorithm>
#include <functional>
#include <utility>

namespace keldo {

// Lays out the entity editor's window and keeps it in step with the dialog object that does the
// editing. Each action follows the same path: a signal calls a method of the dialog, then ShowAll
// copies the dialog's whole state back into the lists, the boxes and the class pane. The Key and
// Value boxes are the exception on the way in, as their text is handed over only when they lose
// the focus, through the event filter. Closing takes the focus away first, so a text still being
// typed goes the same way.
CEntityEditorWidget::CEntityEditorWidget(CEntityDialog& dialog, Prompts& prompts, QWidget* parent)
    : QDialog(parent), dialog_(dialog), prompts_(prompts) {
    setWindowTitle(QString()); // the editor has no caption
    setObjectName(QStringLiteral("EntityEditor"));
    const DialogUnits du(this);
    // The class pane lies to the right of the editor's own controls, its flags under them.
    setFixedSize(du.Size(kClassPaneX + kClassPaneWidth, kHeight));

    // The frames and texts first, so the controls lie over them.
    NewFrame(this, tr("Key Value Pairs"), du, 0, 4, 210, 144);
    NewFrame(this, tr("Classnames"), du, 220, 4, 140, 192);
    NewFrame(this, tr("Associations"), du, 0, 156, 210, 76);
    auto* keyLabel = new QLabel(tr("Key"), this);
    du.PlaceLabel(keyLabel, 10, 105, 13, 8, true);
    auto* valueLabel = new QLabel(tr("Value"), this);
    du.PlaceLabel(valueLabel, 10, 124, 19, 8, true);
    du.PlaceLabel(new QLabel(tr("for angles -1=up -2=down"), this), 220, 220, 81, 8);

    // Then the controls, in tab order.
    pairs_ = NewList(this, "pairs", du, 10, 14, 190, 78);
    key_ = new QLineEdit(this);
    key_->setObjectName(QStringLiteral("key"));
    du.Place(key_, 40, 100, 110, 14);
    keyLabel->setBuddy(key_);
    value_ = new QLineEdit(this);
    value_->setObjectName(QStringLiteral("value"));
    du.Place(value_, 40, 124, 110, 14);
    valueLabel->setBuddy(value_);
    QPushButton* newPair = NewButton(this, tr("New"), "newPair", du, 160, 100, 40, 14);
    QPushButton* deletePair = NewButton(this, tr("Delete"), "deletePair", du, 160, 124, 40, 14);
    entities_ = NewList(this, "entities", du, 230, 14, 120, 178);
    QPushButton* newEntity = NewButton(this, tr("New Entity"), "newEntity", du, 370, 8, 50, 14);
    QPushButton* newLight = NewButton(this, tr("New Light"), "newLight", du, 370, 28, 50, 14);
    QPushButton* deleteEntity = NewButton(this, tr("Delete Entity"), "deleteEntity", du, 370, 48, 50, 14);
    QPushButton* close = NewButton(this, tr("Close"), "close", du, 375, 172, 50, 14);
    // Enter in a text box therefore closes the window, and done commits the text on the way.
    close->setDefault(true);
    QPushButton* disassociate =
        NewButton(this, tr("Disassociate Brushes"), "disassociate", du, 40, 168, 110, 14);
    QPushButton* associateGroup =
        NewButton(this, tr("Associate Brush Group"), "associateGroup", du, 40, 188, 110, 14);
    QPushButton* associateSelected =
        NewButton(this, tr("Associate Selected Brushes"), "associateSelected", du, 40, 208, 110, 14);

    key_->installEventFilter(this);
    value_->installEventFilter(this);

    // The frame runs from 444 to 690 across and from 4 to 331 down; the pane inside it from 450 to
    // 684 and from 14 to 327. A change to the constants moves both together.
    NewFrame(this, tr("Class"), du, kClassPaneX, 4, kClassPaneWidth - 4, kHeight - 8);
    classPane_ = new CEntityClassPane(dialog_, prompts_, this);
    du.Place(classPane_, kClassPaneX + 6, 14, kClassPaneWidth - 16, kHeight - 22);
    // The flags box is a child of this window, not of the pane, so it is placed in the window's
    // own units. It ends at 331, level with the class frame, and at 439 stays left of the pane.
    du.PlaceFrame(classPane_->flagsBox(), 0, 242, 439, kHeight - 246);
    // The pane leaves its refresh to this handler, and ShowAll calls the pane's Show in return.
    // That way an edit in the pane also appears in the pair list.
    classPane_->onChanged = [this] { ShowAll(); };

    // The dialog must take the new row first, because ShowAll reads the selection back from it.
    connect(entities_, &QListWidget::currentRowChanged, this, [this](int row) {
        dialog_.SelectEntityItem(row);
        ShowAll();
    });
    connect(pairs_, &QListWidget::currentRowChanged, this, [this](int row) {
        dialog_.SelectPairItem(row);
        ShowAll();
    });
    // The buttons that need nothing but a call and a refresh. New and New Entity are connected
    // separately, as one uses the answer and the other needs the prompts.
    const std::pair<QPushButton*, std::function<void()>> actions[] = {
        {deletePair, [this] { dialog_.DeletePair(); }},
        {newLight, [this] { dialog_.NewLight(); }},
        {deleteEntity, [this] { dialog_.DeleteEntity(); }},
        {disassociate, [this] { dialog_.DisassociateBrushes(); }},
        {associateGroup, [this] { dialog_.AssociateBrushGroup(); }},
        {associateSelected, [this] { dialog_.AssociateSelectedBrushes(); }},
    };
    // Each lambda keeps its own copy of the action, since the array is gone once the constructor
    // returns.
    for (const auto& [button, action] : actions)
        connect(button, &QPushButton::clicked, this, [this, action = action] {
            action();
            ShowAll();
        });
    connect(newPair, &QPushButton::clicked, this, [this] {
        const bool added = dialog_.NewPair();
        ShowAll();
        // Comes after ShowAll, which sets the box's text and would undo the selection. With the
        // whole key selected, typing replaces it.
        if (added) {
            key_->setFocus(Qt::OtherFocusReason);
            key_->selectAll();
        }
    });
    connect(newEntity, &QPushButton::clicked, this, [this] {
        dialog_.NewEntity(prompts_);
        ShowAll();
    });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    // Last, as it uses every widget made above.
    ShowAll();
}

// Overwrites both boxes with the dialog's texts, so whatever was typed must have been handed to
// the dialog before this runs.
void CEntityEditorWidget::ShowAll() {
    QStringList entityTexts;
    for (const CEntityDialog::EntityItem& item : dialog_.entityItems)
        entityTexts << QString::fromStdString(item.text);
    ShowList(entities_, entityTexts, dialog_.selectedEntityItem);
    QStringList pairTexts;
    for (const std::string& text : dialog_.pairItems)
        pairTexts << QString::fromStdString(text);
    ShowList(pairs_, pairTexts, dialog_.selectedPairItem);
    key_->setText(QString::fromStdString(dialog_.keyText));
    value_->setText(QString::fromStdString(dialog_.valueText));
    classPane_->Show();
}

// Commits a box when it loses the focus: its text goes to the dialog, the dialog is told, and the
// window is shown anew. Only the box being left is read. The event type is tested before the cast,
// which is valid for focus events only, and the event still reaches the box afterwards.
bool CEntityEditorWidget::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut && (watched == key_ || watched == value_) &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
        // The box's own context menu is still editing; any other focus loss commits the text.
        if (watched == key_) {
            dialog_.keyText = key_->text().toStdString();
            dialog_.KeyLostFocus();
        } else {
            dialog_.valueText = value_->text().toStdString();
            dialog_.ValueLostFocus();
        }
        ShowAll();
    }
    return QDialog::eventFilter(watched, event);
}

// Accept and reject both end here, so Close and Escape are treated alike.
void CEntityEditorWidget::done(int result) {
    // Closing with Enter or Escape while a box has the focus still commits what it holds.
    if (QWidget* f = focusWidget())
        f->clearFocus();
    // Must come after clearFocus, whose focus event is handled at once, while the window is still
    // open.
    QDialog::done(result);
}

bool RunEntityEditorQt(QWidget* parent, CEntityDialog& dialog, Prompts& prompts) {
    CEntityEditorWidget widget(dialog, prompts, parent);
    // The result is not needed, since the edits were made while the window was open.
    widget.exec();
    return true;
}

} // namespace keldo
