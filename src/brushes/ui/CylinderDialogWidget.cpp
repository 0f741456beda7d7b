// SPDX-License-Identifier: GPL-2.0-or-later
#include "brushes/ui/CylinderDialogWidget.h"

#include <QGridLayout>
#include <QGroupBox>

namespace keldo {

// Builds the cylinder form and runs it modally. Edit boxes are paired with the behaviour's texts
// by creation order, so the AddFields calls must follow the order of those texts. The type takes
// another path: a radio button stores its index in the behaviour as soon as it is checked, while
// the texts are only taken back on OK. Both are filled from the behaviour by ShowValues, once the
// controls exist.
CCylinderDialogWidget::CCylinderDialogWidget(CylinderValues& values, QWidget* parent)
    : CPrimitiveDialogWidget(values, parent) {
    setWindowTitle(tr("Create Cylinder"));
    setObjectName(QStringLiteral("CreateCylinder"));

    auto* top = new QGroupBox(tr("Top of Cylinder"), this);
    AddFields(new QFormLayout(top), {{tr("X Size"), "topXSize"},
                                     {tr("Z Size"), "topZSize"},
                                     {tr("X Offset"), "topXOffset"},
                                     {tr("Z Offset"), "topZOffset"}});
    auto* bottom = new QGroupBox(tr("Bottom of Cylinder"), this);
    AddFields(new QFormLayout(bottom), {{tr("X Size"), "bottomXSize"},
                                        {tr("Z Size"), "bottomZSize"},
                                        {tr("X Offset"), "bottomXOffset"},
                                        {tr("Z Offset"), "bottomZOffset"}});
    auto* misc = new QGroupBox(tr("Misc"), this);
    AddFields(
        new QFormLayout(misc),
        {{tr("Y Size"), "height"}, {tr("Stripes"), "stripes"}, {tr("Wall Thickness"), "wallThickness"}});

    const char* typeNames[] = {"solid", "hollow", "ring"};
    const QString typeTexts[] = {tr("Solid"), tr("Hollow"), tr("Ring")};
    auto* radios = new QVBoxLayout;
    for (int i = 0; i < 3; ++i) {
        types_[static_cast<size_t>(i)] = new QRadioButton(typeTexts[i], this);
        types_[static_cast<size_t>(i)]->setObjectName(QString::fromLatin1(typeNames[i]));
        radios->addWidget(types_[static_cast<size_t>(i)]);
        // The signal also fires for the button being switched off, so only the one going on may
        // store its index; otherwise the old type could overwrite the new one.
        connect(types_[static_cast<size_t>(i)], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                dialog_.type = i;
        });
    }
    radios->addStretch();

    // Created after the radio buttons so that Tab reaches OK and Cancel last.
    QVBoxLayout* buttons = NewButtonColumn();
    picture_ = new CPrimitivePictureWidget(dialog_.Picture(), this);

    auto* grid = new QGridLayout;
    grid->addWidget(top, 0, 0);
    grid->addWidget(bottom, 0, 1);
    grid->addWidget(misc, 1, 0);
    grid->addLayout(radios, 1, 1);
    grid->addWidget(picture_, 0, 2, Qt::AlignTop | Qt::AlignHCenter);

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Has to follow the creation of the edit boxes and radio buttons, since it writes to both.
    ShowValues();
}

// Checking a button here runs its toggled handler, which stores the same type again and so changes
// nothing.
void CCylinderDialogWidget::ShowValues() {
    ShowTexts(dialog_.texts);
    // A stored type outside the three leaves no button checked, as it stands.
    if (dialog_.type >= 0 && dialog_.type < 3)
        types_[static_cast<size_t>(dialog_.type)]->setChecked(true);
}

bool RunCylinderDialogQt(QWidget* parent, CylinderValues& values) {
    CCylinderDialogWidget dialog(values, parent);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace keldo
