#pragma once

#include "brushes/PrimitiveDialogs.h"
#include "brushes/ui/NumberFieldDialog.h"

class QCheckBox;

namespace keldo {

// "Create Staircase": height, width, length, number of stairs and "Make Ramp".
class CStaircaseDialogWidget : public CNumberFieldDialog {
    Q_OBJECT
public:
    CStaircaseDialogWidget(StaircaseValues& values, QWidget* parent = nullptr);

private:
    void OnOk();

    CStaircaseDialog dialog_;
    QCheckBox* ramp_;
};

bool RunStaircaseDialogQt(QWidget* parent, StaircaseValues& values);

} // namespace keldo
