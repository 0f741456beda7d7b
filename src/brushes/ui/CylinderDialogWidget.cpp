#include "brushes/ui/CylinderDialogWidget.h"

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

CCylinderDialogWidget::CCylinderDialogWidget(CylinderValues& values, QWidget* parent)
    : CNumberFieldDialog(parent), dialog_(values) {
    setWindowTitle(tr("Create Cylinder"));
    setObjectName(QStringLiteral("CreateCylinder"));

    auto* top = new QGroupBox(tr("Top of Cylinder"), this);
    auto* topForm = new QFormLayout(top);
    topForm->addRow(tr("X Size"), NewEdit("topXSize"));
    topForm->addRow(tr("Z Size"), NewEdit("topZSize"));
    topForm->addRow(tr("X Offset"), NewEdit("topXOffset"));
    topForm->addRow(tr("Z Offset"), NewEdit("topZOffset"));
    auto* bottom = new QGroupBox(tr("Bottom of Cylinder"), this);
    auto* bottomForm = new QFormLayout(bottom);
    bottomForm->addRow(tr("X Size"), NewEdit("bottomXSize"));
    bottomForm->addRow(tr("Z Size"), NewEdit("bottomZSize"));
    bottomForm->addRow(tr("X Offset"), NewEdit("bottomXOffset"));
    bottomForm->addRow(tr("Z Offset"), NewEdit("bottomZOffset"));
    auto* misc = new QGroupBox(tr("Misc"), this);
    auto* miscForm = new QFormLayout(misc);
    miscForm->addRow(tr("Y Size"), NewEdit("height"));
    miscForm->addRow(tr("Stripes"), NewEdit("stripes"));
    miscForm->addRow(tr("Wall Thickness"), NewEdit("wallThickness"));

    const char* typeNames[] = {"solid", "hollow", "ring"};
    const QString typeTexts[] = {tr("Solid"), tr("Hollow"), tr("Ring")};
    auto* radios = new QVBoxLayout;
    for (int i = 0; i < 3; ++i) {
        types_[static_cast<size_t>(i)] = new QRadioButton(typeTexts[i], this);
        types_[static_cast<size_t>(i)]->setObjectName(QString::fromLatin1(typeNames[i]));
        radios->addWidget(types_[static_cast<size_t>(i)]);
        connect(types_[static_cast<size_t>(i)], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                dialog_.type = i;
        });
    }
    radios->addStretch();

    QPushButton* ok = NewButton(tr("OK"), "ok");
    ok->setDefault(true);
    QPushButton* cancel = NewButton(tr("Cancel"), "cancel");
    QPushButton* defaults = NewButton(tr("Defaults"), "defaults");

    picture_ = new CPrimitivePictureWidget(dialog_.Picture(), this);

    auto* grid = new QGridLayout;
    grid->addWidget(top, 0, 0);
    grid->addWidget(bottom, 0, 1);
    grid->addWidget(misc, 1, 0);
    grid->addLayout(radios, 1, 1);
    grid->addWidget(picture_, 0, 2, Qt::AlignTop | Qt::AlignHCenter);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addSpacing(12);
    buttons->addWidget(defaults);
    buttons->addStretch();

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(defaults, &QPushButton::clicked, this, [this] {
        dialog_.Defaults();
        ShowValues();
    });
    connect(ok, &QPushButton::clicked, this, &CCylinderDialogWidget::OnOk);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    ShowValues();
}

void CCylinderDialogWidget::ShowValues() {
    ShowTexts(dialog_.texts);
    // A stored type outside the three leaves no button checked, as it stands.
    if (dialog_.type >= 0 && dialog_.type < 3)
        types_[static_cast<size_t>(dialog_.type)]->setChecked(true);
}

void CCylinderDialogWidget::OnOk() {
    TakeTexts(dialog_.texts);
    Finish(dialog_.Accept());
}

bool RunCylinderDialogQt(QWidget* parent, CylinderValues& values) {
    CCylinderDialogWidget dialog(values, parent);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace keldo
