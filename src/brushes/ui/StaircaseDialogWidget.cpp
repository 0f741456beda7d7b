// SPDX-License-Identifier: GPL-2.0-or-later
#include "brushes/ui/StaircaseDialogWidget.h"

#include <QCheckBox>

namespace keldo {

// Builds the modal staircase dialog and moves its values between dialog_ and the widgets.
// ShowValues and TakeValues are the two directions, and both handle the ramp box beside the text
// fields.
CStaircaseDialogWidget::CStaircaseDialogWidget(StaircaseValues& values, QWidget* parent)
    : CPrimitiveDialogWidget(values, parent) {
    setWindowTitle(tr("Create Staircase"));
    setObjectName(QStringLiteral("CreateStaircase"));

    auto* form = new QFormLayout;
    AddFields(form, {{tr("Height"), "height"},
                     {tr("Width"), "width"},
                     {tr("Length"), "length"},
                     {tr("Number Of Stairs"), "stairs"}});
    ramp_ = new QCheckBox(tr("Make Ramp"), this);
    ramp_->setObjectName(QStringLiteral("ramp"));
    form->addRow(QString(), ramp_);

    QVBoxLayout* buttons = NewButtonColumn();

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    // Holds the window at the size its layout asks for, so the user cannot stretch it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Must come last: ShowValues uses ramp_, which has to exist by now. Called from the
    // constructor, it runs this class's own version.
    ShowValues();
}

void CStaircaseDialogWidget::ShowValues() {
    ShowTexts(dialog_.texts);
    ramp_->setChecked(dialog_.ramp);
}

void CStaircaseDialogWidget::TakeValues() {
    TakeTexts(dialog_.texts);
    dialog_.ramp = ramp_->isChecked();
}

bool RunStaircaseDialogQt(QWidget* parent, StaircaseValues& values) {
    CStaircaseDialogWidget dialog(values, parent);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace keldo
