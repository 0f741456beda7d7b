// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "brushes/ui/PrimitiveDialogWidget.h"

namespace keldo {

// "Create Spheroid": the three sizes, the vertical and horizontal band counts, wall thickness,
// Solid or Hollow, with its picture.
class CSpheroidDialogWidget : public CSolidHollowDialogWidget<CSpheroidDialog> {
    Q_OBJECT
public:
    CSpheroidDialogWidget(SpheroidValues& values, QWidget* parent = nullptr);
};

bool RunSpheroidDialogQt(QWidget* parent, SpheroidValues& values);

} // namespace keldo
