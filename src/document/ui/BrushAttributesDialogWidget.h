// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "brushes/ui/NumberFieldDialog.h"
#include "document/BrushAttributesDialog.h"

class QLineEdit;

namespace keldo {

// "Brush Attributes": position, rotation in degrees, scale and shear of one brush, each group
// with its "Reset", and the brush name. "Apply" is the dialog's OK.
class CBrushAttributesDialogWidget : public CNumberFieldDialog {
    Q_OBJECT
public:
    CBrushAttributesDialogWidget(CBrushAttributesDialog& values, QWidget* parent = nullptr);

private:
    void ShowValues();
    // Reads every box into the values; false (with the message) when one is not a number.
    bool TakeValues();
    void Reset(void (CBrushAttributesDialog::*reset)());
    void OnApply();

    CBrushAttributesDialog& values_;
    QLineEdit* name_;
};

// Runs the dialog modally; true for Apply, the values then holding what was entered.
bool RunAttributesDialogQt(QWidget* parent, CBrushAttributesDialog& values);

} // namespace keldo
