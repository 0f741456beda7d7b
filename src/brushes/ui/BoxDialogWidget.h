// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "brushes/ui/PrimitiveDialogWidget.h"

namespace keldo {

// "Create Box": top and bottom sizes, height, wall thickness, Solid or Hollow, with its picture.
class CBoxDialogWidget : public CSolidHollowDialogWidget<CBoxDialog> {
    Q_OBJECT
public:
    CBoxDialogWidget(BoxValues& values, QWidget* parent = nullptr);
};

// Runs the dialog modally on the values; true for OK (the values then hold what was entered).
bool RunBoxDialogQt(QWidget* parent, BoxValues& values);

} // namespace keldo
