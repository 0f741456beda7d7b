#include "brushes/ui/SpheroidDialogWidget.h"

#include "brushes/ui/PrimitivePictureWidget.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace keldo {

CSpheroidDialogWidget::CSpheroidDialogWidget(SpheroidValues& values, QWidget* parent)
    : CNumberFieldDialog(parent), dialog_(values) {
    setWindowTitle(tr("Create Spheroid"));
    setObjectName(QStringLiteral("CreateSpheroid"));

    auto* form = new QFormLayout;
    form->addRow(tr("X Size"), NewEdit("xSize"));
    form->addRow(tr("Y Size"), NewEdit("ySize"));
    form->addRow(tr("Z Size"), NewEdit("zSize"));
    form->addRow(tr("Vertical Stripes"), NewEdit("verticalBands"));
    form->addRow(tr("Horizontal Stripes"), NewEdit("horizontalBands"));
    form->addRow(tr("Wall Thickness"), NewEdit("wallThickness"));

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
    fields->addLayout(form);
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
        dialog_.hollow = 0;
        picture_->SetPicture(dialog_.Picture());
    });
    connect(hollow_, &QRadioButton::toggled, this, [this](bool on) {
        if (!on)
            return;
        dialog_.hollow = 1;
        picture_->SetPicture(dialog_.Picture());
    });
    connect(defaults, &QPushButton::clicked, this, [this] {
        dialog_.Defaults();
        ShowValues();
    });
    connect(ok, &QPushButton::clicked, this, &CSpheroidDialogWidget::OnOk);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    ShowValues();
}

void CSpheroidDialogWidget::ShowValues() {
    ShowTexts(dialog_.texts);
    (dialog_.hollow ? hollow_ : solid_)->setChecked(true);
    picture_->SetPicture(dialog_.Picture());
}

void CSpheroidDialogWidget::OnOk() {
    TakeTexts(dialog_.texts);
    Finish(dialog_.Accept());
}

bool RunSpheroidDialogQt(QWidget* parent, SpheroidValues& values) {
    CSpheroidDialogWidget dialog(values, parent);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace keldo
