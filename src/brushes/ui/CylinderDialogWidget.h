// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "brushes/ui/PrimitiveDialogWidget.h"

#include <array>

namespace keldo {

// "Create Cylinder": the top and bottom ellipses' sizes and offsets, height, stripes, wall
// thickness and the Solid / Hollow / Ring type, beside a fixed picture.
class CCylinderDialogWidget : public CPrimitiveDialogWidget<CCylinderDialog> {
    Q_OBJECT
public:
    CCylinderDialogWidget(CylinderValues& values, QWidget* parent = nullptr);

    CPrimitivePictureWidget* picture() const { return picture_; }

private:
    void ShowValues() override;

    CPrimitivePictureWidget* picture_;
    std::array<QRadioButton*, 3> types_{}; // Solid, Hollow, Ring
};

bool RunCylinderDialogQt(QWidget* parent, CylinderValues& values);

} // namespace keldo
