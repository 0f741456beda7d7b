// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "brushes/ui/PrimitiveDialogWidget.h"

class QCheckBox;

namespace keldo {

// "Create Staircase": height, width, length, number of stairs and "Make Ramp".
class CStaircaseDialogWidget : public CPrimitiveDialogWidget<CStaircaseDialog> {
    Q_OBJECT
public:
    CStaircaseDialogWidget(StaircaseValues& values, QWidget* parent = nullptr);

private:
    void ShowValues() override;
    void TakeValues() override;

    QCheckBox* ramp_;
};

bool RunStaircaseDialogQt(QWidget* parent, StaircaseValues& values);

} // namespace keldo
