#pragma once

#include "brushes/PrimitiveDialogs.h"
#include "brushes/ui/NumberFieldDialog.h"

class QRadioButton;

namespace keldo {

class CPrimitivePictureWidget;

// "Create Box": top and bottom sizes, height, wall thickness, Solid or Hollow, with its picture.
class CBoxDialogWidget : public CNumberFieldDialog {
    Q_OBJECT
public:
    CBoxDialogWidget(BoxValues& values, QWidget* parent = nullptr);

    CPrimitivePictureWidget* picture() const { return picture_; }

private:
    void ShowValues();
    void OnOk();

    CBoxDialog dialog_;
    CPrimitivePictureWidget* picture_;
    QRadioButton* solid_;
    QRadioButton* hollow_;
};

// Runs the dialog modally on the values; true for OK (the values then hold what was entered).
bool RunBoxDialogQt(QWidget* parent, BoxValues& values);

} // namespace keldo
