#include "brushes/ui/StaircaseDialogWidget.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace keldo {

CStaircaseDialogWidget::CStaircaseDialogWidget(StaircaseValues& values, QWidget* parent)
    : CNumberFieldDialog(parent), dialog_(values) {
    setWindowTitle(tr("Create Staircase"));
    setObjectName(QStringLiteral("CreateStaircase"));

    auto* form = new QFormLayout;
    form->addRow(tr("Height"), NewEdit("height"));
    form->addRow(tr("Width"), NewEdit("width"));
    form->addRow(tr("Length"), NewEdit("length"));
    form->addRow(tr("Number Of Stairs"), NewEdit("stairs"));
    ramp_ = new QCheckBox(tr("Make Ramp"), this);
    ramp_->setObjectName(QStringLiteral("ramp"));
    form->addRow(QString(), ramp_);

    QPushButton* ok = NewButton(tr("OK"), "ok");
    ok->setDefault(true);
    QPushButton* cancel = NewButton(tr("Cancel"), "cancel");
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addStretch();

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(ok, &QPushButton::clicked, this, &CStaircaseDialogWidget::OnOk);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    ShowTexts(dialog_.texts);
    ramp_->setChecked(dialog_.ramp);
}

void CStaircaseDialogWidget::OnOk() {
    TakeTexts(dialog_.texts);
    dialog_.ramp = ramp_->isChecked();
    Finish(dialog_.Accept());
}

bool RunStaircaseDialogQt(QWidget* parent, StaircaseValues& values) {
    CStaircaseDialogWidget dialog(values, parent);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace keldo
