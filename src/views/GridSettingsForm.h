// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "brushes/FieldExchange.h"
#include "document/GridSettingsDialog.h"

#include <array>
#include <optional>
#include <string>

namespace keldo {

// The Grid Settings dialog's controls over its values: the two edit boxes as text, the three
// check boxes, the preset buttons and OK.
class CGridSettingsForm {
public:
    enum Field { GridSize, RotationDegrees, FieldCount };

    static constexpr std::array<double, 5> kGridPresets{4, 8, 16, 32, 64};
    static constexpr std::array<double, 4> kRotationPresets{15, 30, 45, 60};

    // Shows the values.
    explicit CGridSettingsForm(CGridSettingsDialog& values);

    std::array<std::string, FieldCount> texts;
    bool showFineGrid = false;
    bool showCoarseGrid = false;
    bool useRotationSnap = false;

    // A preset button: the controls are taken in (the grid size held to its range), the preset
    // is set whatever that gave, and every control shows the values again. Answers the refusal
    // to tell the user, if any.
    std::optional<FieldError> GridPreset(double size);
    std::optional<FieldError> RotationPreset(double degrees);
    // OK: nothing when the values were stored and are valid, else the refused field.
    std::optional<FieldError> Accept();

private:
    std::optional<FieldError> Take();
    void Show();

    CGridSettingsDialog& values_;
};

} // namespace keldo
