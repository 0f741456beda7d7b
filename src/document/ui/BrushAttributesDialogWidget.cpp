// SPDX-License-Identifier: GPL-2.0-or-later
#include "document/ui/BrushAttributesDialogWidget.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace keldo {

// Builds the form for one brush's attributes and moves the numbers and the name between its boxes
// and a values object that the caller owns. ShowValues fills the boxes and TakeValues reads them
// back. The Reset buttons and Apply all go through TakeValues first, so a single unreadable box
// stops any of them. A Reset stores its result in the caller's object at once, whereas Cancel
// closes without reading the boxes.
CBrushAttributesDialogWidget::CBrushAttributesDialogWidget(CBrushAttributesDialog& values, QWidget* parent)
    : CNumberFieldDialog(parent), values_(values) {
    setWindowTitle(tr("Brush Attributes"));
    setObjectName(QStringLiteral("BrushAttributes"));

    struct Group {
        const char* title;
        const char* labels[3];
        const char* names[3];
        const char* reset;
        void (CBrushAttributesDialog::*action)();
    };
    // The order of the rows sets both the tab order and the place in the grid, and the loop below
    // counts on exactly four of them.
    const Group groups[] = {
        {"Position",
         {"X", "Y", "Z"},
         {"positionX", "positionY", "positionZ"},
         "resetPosition",
         &CBrushAttributesDialog::ResetPosition},
        {"Rotation",
         {"Yaw", "Pitch", "Roll"},
         {"yaw", "pitch", "roll"},
         "resetRotation",
         &CBrushAttributesDialog::ResetRotation},
        {"Scale",
         {"X", "Y", "Z"},
         {"scaleX", "scaleY", "scaleZ"},
         "resetScale",
         &CBrushAttributesDialog::ResetScale},
        {"Shear",
         {"X", "Y", "Z"},
         {"shearX", "shearY", "shearZ"},
         "resetShear",
         &CBrushAttributesDialog::ResetShear},
    };

    // Created in tab order: each group's boxes and its Reset, the name, then the buttons.
    auto* boxes = new QGridLayout;
    for (int g = 0; g < 4; ++g) {
        auto* box = new QGroupBox(tr(groups[g].title), this);
        auto* grid = new QGridLayout(box);
        for (int i = 0; i < 3; ++i) {
            auto* label = new QLabel(tr(groups[g].labels[i]), box);
            QLineEdit* edit = NewEdit(groups[g].names[i]);
            label->setBuddy(edit);
            grid->addWidget(label, i, 0, Qt::AlignRight);
            grid->addWidget(edit, i, 1);
        }
        QPushButton* reset = NewButton(tr("Reset"), groups[g].reset);
        // Otherwise a Reset that has the focus would take Enter away from Apply.
        reset->setAutoDefault(false);
        grid->addWidget(reset, 3, 0, 1, 2, Qt::AlignRight);
        // The member pointer is copied into the lambda because the groups array is gone by the
        // time a click arrives.
        connect(reset, &QPushButton::clicked, this, [this, action = groups[g].action] { Reset(action); });
        // Two groups to a row: Position (0,0), Rotation (0,1), Scale (1,0), Shear (1,1). The name
        // box then spans both columns of row 2.
        boxes->addWidget(box, g / 2, g % 2);
    }

    auto* nameBox = new QGroupBox(tr("Name"), this);
    auto* nameLayout = new QHBoxLayout(nameBox);
    name_ = new QLineEdit(nameBox);
    name_->setObjectName(QStringLiteral("name"));
    nameLayout->addWidget(name_);
    boxes->addWidget(nameBox, 2, 0, 1, 2);

    QPushButton* apply = NewButton(tr("Apply"), "apply");
    apply->setDefault(true);
    QPushButton* cancel = NewButton(tr("Cancel"), "cancel");
    cancel->setAutoDefault(false);
    QPushButton* resetAll = NewButton(tr("Reset All"), "resetAll");
    resetAll->setAutoDefault(false);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(apply);
    buttons->addWidget(cancel);
    buttons->addSpacing(12);
    buttons->addWidget(resetAll);
    buttons->addStretch();

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(boxes);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(resetAll, &QPushButton::clicked, this, [this] { Reset(&CBrushAttributesDialog::ResetAll); });
    connect(apply, &QPushButton::clicked, this, &CBrushAttributesDialogWidget::OnApply);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // Has to come last, as it writes to name_ and to every number box created above.
    ShowValues();
}

void CBrushAttributesDialogWidget::ShowValues() {
    ShowTexts(values_.NumberTexts());
    name_->setText(QString::fromStdString(values_.name));
}

bool CBrushAttributesDialogWidget::TakeValues() {
    CBrushAttributesDialog::Texts texts;
    TakeTexts(texts);
    // Works on a copy, so a refused box leaves values_ wholly unchanged, even if other numbers had
    // already been taken. Starting from values_ also keeps whatever the boxes do not cover.
    CBrushAttributesDialog read = values_;
    if (auto error = read.TakeNumberTexts(texts)) {
        Finish(error); // refuses the box, the dialog stays open
        return false;
    }
    read.name = name_->text().toStdString();
    values_ = read;
    return true;
}

// What was typed in the other groups survives: TakeValues stores every box first, the chosen
// member function then changes values_, and all boxes are filled again from the result.
void CBrushAttributesDialogWidget::Reset(void (CBrushAttributesDialog::*reset)()) {
    // A box that is not a number is refused first rather than silently overwritten.
    if (!TakeValues())
        return;
    (values_.*reset)();
    ShowValues();
}

void CBrushAttributesDialogWidget::OnApply() {
    if (TakeValues())
        accept();
}

// The dialog keeps a reference to values, which is sound here because exec does not return until
// it is closed.
bool RunAttributesDialogQt(QWidget* parent, CBrushAttributesDialog& values) {
    CBrushAttributesDialogWidget dialog(values, parent);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace keldo
