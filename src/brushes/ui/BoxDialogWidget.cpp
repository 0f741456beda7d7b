#include "brushes/ui/BoxDialogWidget.h"

#include "brushes/ui/PrimitivePictureWidget.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace keldo {

CBoxDialogWidget::CBoxDialogWidget(BoxValues& values, QWidget* parent)
    : CNumberFieldDialog(parent), dialog_(values) {
    setWindowTitle(tr("Create Box"));
    setObjectName(QStringLiteral("CreateBox"));

    // Created in tab order: the fields, the radio buttons, then the buttons.
    auto* top = new QGroupBox(tr("Top"), this);
    auto* topForm = new QFormLayout(top);
    topForm->addRow(tr("X Size"), NewEdit("topX"));
    topForm->addRow(tr("Z Size"), NewEdit("topZ"));
    auto* bottom = new QGroupBox(tr("Bottom"), this);
    auto* bottomForm = new QFormLayout(bottom);
    bottomForm->addRow(tr("X Size"), NewEdit("bottomX"));
    bottomForm->addRow(tr("Z Size"), NewEdit("bottomZ"));
    auto* misc = new QFormLayout;
    misc->addRow(tr("Y Size"), NewEdit("height"));
    misc->addRow(tr("Wall Thickness"), NewEdit("wallThickness"));

    solid_ = new QRadioButton(tr("Solid"), this);
    solid_->setObjectName(QStringLiteral("solid"));
    hollow_ = new QRadioButton(tr("Hollow"), this);
    hollow_->setObjectName(QStringLiteral("hollow"));

    QPushButton* ok = NewButton(tr("OK"), "ok");
    ok->setDefault(true);
    QPushButton* cancel = NewButton(tr("Cancel"), "cancel");
    QPushButton* defaults = NewButton(tr("Defaults"), "defaults");

    picture_ = new CPrimitivePictureWidget(dialog_.Picture(), this);

    auto* fields = new QVBoxLayout;
    fields->addWidget(top);
    fields->addWidget(bottom);
    fields->addLayout(misc);
    fields->addStretch();

    auto* radios = new QHBoxLayout;
    radios->addWidget(solid_);
    radios->addWidget(hollow_);
    auto* pictureColumn = new QVBoxLayout;
    pictureColumn->addWidget(picture_, 0, Qt::AlignHCenter);
    pictureColumn->addLayout(radios);
    pictureColumn->addStretch();

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addSpacing(12);
    buttons->addWidget(defaults);
    buttons->addStretch();

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(pictureColumn);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(solid_, &QRadioButton::toggled, this, [this](bool on) {
        if (!on)
            return;
        dialog_.hollow = false;
        picture_->SetPicture(dialog_.Picture());
    });
    connect(hollow_, &QRadioButton::toggled, this, [this](bool on) {
        if (!on)
            return;
        dialog_.hollow = true;
        picture_->SetPicture(dialog_.Picture());
    });
    connect(defaults, &QPushButton::clicked, this, [this] {
        dialog_.Defaults();
        ShowValues();
    });
    connect(ok, &QPushButton::clicked, this, &CBoxDialogWidget::OnOk);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    ShowValues();
}

void CBoxDialogWidget::ShowValues() {
    ShowTexts(dialog_.texts);
    (dialog_.hollow ? hollow_ : solid_)->setChecked(true);
    picture_->SetPicture(dialog_.Picture());
}

void CBoxDialogWidget::OnOk() {
    TakeTexts(dialog_.texts);
    Finish(dialog_.Accept());
}

bool RunBoxDialogQt(QWidget* parent, BoxValues& values) {
    CBoxDialogWidget dialog(values, parent);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace keldo
