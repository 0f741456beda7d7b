#pragma once

#include "brushes/PrimitiveDialogs.h"
#include "brushes/ui/NumberFieldDialog.h"

class QRadioButton;

namespace keldo {

class CPrimitivePictureWidget;

// "Create Spheroid": the three sizes, the vertical and horizontal band counts, wall thickness,
// Solid or Hollow, with its picture.
class CSpheroidDialogWidget : public CNumberFieldDialog {
    Q_OBJECT
public:
    CSpheroidDialogWidget(SpheroidValues& values, QWidget* parent = nullptr);

    CPrimitivePictureWidget* picture() const { return picture_; }

private:
    void ShowValues();
    void OnOk();

    CSpheroidDialog dialog_;
    CPrimitivePictureWidget* picture_;
    QRadioButton* solid_;
    QRadioButton* hollow_;
};

bool RunSpheroidDialogQt(QWidget* parent, SpheroidValues& values);

} // namespace keldo
