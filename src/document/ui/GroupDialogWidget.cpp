// SPDX-License-Identifier: GPL-2.0-or-later
#include "document/ui/GroupDialogWidget.h"

#include "document/ui/ColourButton.h"
#include "document/ui/DialogControls.h"
#include "document/ui/DialogUnits.h"
#include "platform/Prompts.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace keldo {

// Puts a modal window over a CGroupDialog, which holds the groups, the selected group's fields and
// its brushes, while the widgets only mirror them. ShowGroupList, ShowFields and ShowBrushList
// copy from the dialog object to the widgets, and TakeFields copies the three editable fields
// back. Picking or double-clicking a group runs take, act, show in that order. RunGroupDialogQt
// wraps one run of the window and reports whether it was accepted.
CGroupDialogWidget::CGroupDialogWidget(CGroupDialog& dialog, Prompts& prompts, QWidget* parent)
    : QDialog(parent), dialog_(dialog), prompts_(prompts) {
    setWindowTitle(tr("Group Attributes"));
    setObjectName(QStringLiteral("GroupAttributes"));
    const DialogUnits du(this);
    setFixedSize(du.Size(292, 222));

    // The frames first, so the controls lie over them.
    NewFrame(this, tr("Groups"), du, 0, 0, 140, 212);
    NewFrame(this, tr("Current Group Attributes"), du, 150, 0, 134, 216);
    NewFrame(this, tr("Brushes in Group"), du, 160, 84, 120, 104);
    auto* nameLabel = new QLabel(tr("Name"), this);
    du.PlaceLabel(nameLabel, 160, 27, 20, 8);
    auto* colourLabel = new QLabel(tr("Colour"), this);
    du.PlaceLabel(colourLabel, 180, 52, 21, 8);

    // Then the controls, in tab order.
    groups_ = NewList(this, "groups", du, 10, 9, 120, 195);
    name_ = new QLineEdit(this);
    name_->setObjectName(QStringLiteral("name"));
    du.Place(name_, 186, 24, 84, 14);
    nameLabel->setBuddy(name_);
    colour_ = new CColourButton(this);
    colour_->setObjectName(QStringLiteral("colour"));
    du.Place(colour_, 221, 48, 50, 14);
    // Captures prompts itself, not this window, so the Prompts object must live as long as the
    // button can open its chooser.
    colour_->chooser = [&prompts](Colour initial) { return prompts.ChooseColour(initial); };
    colourLabel->setBuddy(colour_);
    visible_ = NewButton(this, tr("Group Visible"), "visible", du, 170, 70, 100, 12);
    // A push button used as an on/off switch: without this, setChecked has no effect and isChecked
    // stays false.
    visible_->setCheckable(true);
    brushes_ = NewList(this, "brushes", du, 170, 96, 100, 88);
    auto* ok = new QPushButton(tr("OK"), this);
    ok->setObjectName(QStringLiteral("ok"));
    ok->setDefault(true);
    du.Place(ok, 160, 192, 50, 14);
    QPushButton* cancel = NewButton(this, tr("Cancel"), "cancel", du, 220, 192, 50, 14);

    connect(groups_, &QListWidget::currentRowChanged, this, [this](int row) {
        // The fields still show the group being left, so they are taken before the selection
        // moves. ShowGroupList then overwrites them, and an edit not taken by now would be lost.
        TakeFields();
        dialog_.SelectItem(row);
        ShowGroupList();
    });
    connect(groups_, &QListWidget::itemDoubleClicked, this, [this] {
        TakeFields();
        dialog_.DoubleClickGroup();
        ShowGroupList();
    });
    connect(brushes_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        // Only the brush list is refilled, and only when the call reports true, so a name being
        // typed for the group stays in its field.
        if (dialog_.DoubleClickBrush(brushes_->row(item), prompts_))
            ShowBrushList();
    });
    connect(ok, &QPushButton::clicked, this, [this] {
        // Must come before accept: the caller reads the outcome from the dialog object once exec
        // returns. Cancel skips this step, but fields handed over by earlier group clicks remain
        // in that object.
        TakeFields();
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // Comes last because it writes to widgets whose pointers are set only by the code above.
    ShowGroupList();
}

void CGroupDialogWidget::ShowGroupList() {
    QStringList texts;
    for (const CGroupDialog::GroupItem& item : dialog_.groupItems)
        texts << QString::fromStdString(item.text);
    ShowList(groups_, texts, dialog_.selectedItem);
    ShowFields();
}

void CGroupDialogWidget::ShowFields() {
    // Without a selected group the fields keep what they showed, as the dialog's values do.
    name_->setText(QString::fromStdString(dialog_.name));
    visible_->setChecked(dialog_.visible);
    colour_->setColour(dialog_.colour);
    ShowBrushList();
}

void CGroupDialogWidget::ShowBrushList() {
    QStringList texts;
    for (const CGroupDialog::BrushItem& item : dialog_.brushItems)
        texts << QString::fromStdString(item.name);
    ShowList(brushes_, texts, -1);
}

// The inverse of ShowFields, over the same name, visibility and colour. A field added to one needs
// adding to the other, or edits to it vanish at the next refresh.
void CGroupDialogWidget::TakeFields() {
    dialog_.name = name_->text().toStdString();
    dialog_.visible = visible_->isChecked();
    dialog_.colour = colour_->colour();
}

bool RunGroupDialogQt(QWidget* parent, CGroupDialog& dialog, Prompts& prompts) {
    CGroupDialogWidget widget(dialog, prompts, parent);
    return widget.exec() == QDialog::Accepted;
}

} // namespace keldo
