// SPDX-License-Identifier: GPL-2.0-or-later
#include "views/ui/GridSettingsDialogWidget.h"

#include "brushes/FieldExchange.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace keldo {

namespace {

// Builds the grid settings dialog and carries its values between the controls and form_, which
// holds the texts and the check box states. Nothing links the two while the user types:
// TakeControls copies the controls into the form and ShowControls copies them back. A preset
// button does both around the form's own preset call, and OK takes the controls once more before
// the form is asked to accept. The caller learns only whether the dialog ended accepted.
QPushButton* PresetButton(QWidget* parent, double value, const char* prefix) {
    const QString text = QString::fromStdString(FieldText(value));
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(prefix) + text);
    // The width is that of three zeros plus 12 pixels, whatever the button's own text, so a row of
    // presets is evenly spaced.
    const int width = b->fontMetrics().horizontalAdvance(QStringLiteral("000")) + 12;
    b->setFixedWidth(width);
    return b;
}

} // namespace

CGridSettingsDialogWidget::CGridSettingsDialogWidget(CGridSettingsDialog& values, QWidget* parent)
    : CNumberFieldDialog(parent), form_(values) {
    setWindowTitle(tr("Grid Settings"));
    setObjectName(QStringLiteral("GridSettings"));

    // Created in tab order: the grid box, the rotation box, then OK and Cancel.
    auto* grid = new QGroupBox(tr("Grid"), this);
    auto* gridLayout = new QVBoxLayout(grid);
    auto* sizeRow = new QHBoxLayout;
    sizeRow->addStretch();
    sizeRow->addWidget(new QLabel(tr("Grid Size"), grid));
    sizeRow->addWidget(NewEdit("gridSize"));
    sizeRow->addStretch();
    gridLayout->addLayout(sizeRow);
    auto* gridPresets = new QHBoxLayout;
    // The lambda copies size, because the loop variable is gone by the time a button is clicked.
    for (double size : CGridSettingsForm::kGridPresets) {
        QPushButton* b = PresetButton(grid, size, "grid");
        gridPresets->addWidget(b);
        connect(b, &QPushButton::clicked, this, [this, size] { Preset(true, size); });
    }
    gridLayout->addLayout(gridPresets);
    fine_ = new QCheckBox(tr("Show Fine Grid"), grid);
    fine_->setObjectName(QStringLiteral("showFineGrid"));
    coarse_ = new QCheckBox(tr("Show Coarse Grid"), grid);
    coarse_->setObjectName(QStringLiteral("showCoarseGrid"));
    auto* checks = new QVBoxLayout; // one under the other, left edges in line
    checks->addWidget(fine_);
    checks->addWidget(coarse_);
    auto* checksRow = new QHBoxLayout;
    checksRow->addStretch();
    checksRow->addLayout(checks);
    checksRow->addStretch();
    gridLayout->addLayout(checksRow);

    auto* rotation = new QGroupBox(tr("Rotation"), this);
    auto* rotationLayout = new QVBoxLayout(rotation);
    auto* degreesRow = new QHBoxLayout;
    degreesRow->addWidget(new QLabel(tr("Rotation Snap Degrees"), rotation));
    degreesRow->addWidget(NewEdit("rotationSnapDegrees"));
    rotationLayout->addLayout(degreesRow);
    auto* rotationPresets = new QHBoxLayout;
    rotationPresets->addStretch();
    for (double degrees : CGridSettingsForm::kRotationPresets) {
        QPushButton* b = PresetButton(rotation, degrees, "rotation");
        rotationPresets->addWidget(b);
        connect(b, &QPushButton::clicked, this, [this, degrees] { Preset(false, degrees); });
    }
    rotationPresets->addStretch();
    rotationLayout->addLayout(rotationPresets);
    snap_ = new QCheckBox(tr("Use Rotation Snap"), rotation);
    snap_->setObjectName(QStringLiteral("useRotationSnap"));
    rotationLayout->addWidget(snap_, 0, Qt::AlignHCenter);

    QVBoxLayout* buttons = NewOkCancelColumn([this] { OnOk(); });
    buttons->addStretch();

    auto* boxes = new QVBoxLayout;
    boxes->addWidget(grid);
    boxes->addWidget(rotation);
    // The layouts are joined only after all the widgets exist, so the buttons can come last in tab
    // order and still stand to the right of both boxes.
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(boxes);
    layout->addLayout(buttons);
    // Holds the dialog at the size its contents ask for, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // This has to come last: it writes to the edits and to the three check boxes, whose pointers
    // are not set until the code above has run.
    ShowControls();
}

// Must run before any call that works on the form, or the form would act on the values from the
// last copy and miss what the user has typed since.
void CGridSettingsDialogWidget::TakeControls() {
    TakeTexts(form_.texts);
    form_.showFineGrid = fine_->isChecked();
    form_.showCoarseGrid = coarse_->isChecked();
    form_.useRotationSnap = snap_->isChecked();
}

// Overwrites whatever the controls hold, so edits not yet taken into the form are lost.
void CGridSettingsDialogWidget::ShowControls() {
    ShowTexts(form_.texts);
    fine_->setChecked(form_.showFineGrid);
    coarse_->setChecked(form_.showCoarseGrid);
    snap_->setChecked(form_.useRotationSnap);
}

// The controls are refreshed even when the form reports an error, and before the message appears,
// so the dialog already shows the form's state while the user reads it.
void CGridSettingsDialogWidget::Preset(bool grid, double value) {
    TakeControls();
    auto error = grid ? form_.GridPreset(value) : form_.RotationPreset(value);
    ShowControls();
    if (error)
        showMessage(QString::fromStdString(error->message));
}

void CGridSettingsDialogWidget::OnOk() {
    TakeControls();
    Finish(form_.Accept());
}

// exec blocks until the dialog closes, so the dialog can live on the stack. Cancel and closing the
// window both return false.
bool RunGridSettingsDialogQt(QWidget* parent, CGridSettingsDialog& values) {
    CGridSettingsDialogWidget dialog(values, parent);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace keldo
