// SPDX-License-Identifier: GPL-2.0-or-later
#include "views/GridSettingsForm.h"

namespace keldo {

// Carries the grid settings between a caller-owned values object, held by reference, and the
// editable copies a dialog shows. Show fills the copies from the values; Take reads them back, all
// or nothing. The presets run Take, overwrite one value and run Show, while Accept runs Take and
// then validates what was stored.
CGridSettingsForm::CGridSettingsForm(CGridSettingsDialog& values) : values_(values) {
    Show();
}

void CGridSettingsForm::Show() {
    texts = {FieldText(values_.gridSize), FieldText(values_.rotationSnapDegrees)};
    showFineGrid = values_.showFineGrid != 0;
    showCoarseGrid = values_.showCoarseGrid != 0;
    useRotationSnap = values_.useRotationSnap != 0;
}

std::optional<FieldError> CGridSettingsForm::Take() {
    // Filled as a copy, so that a refused field leaves values_ untouched, check boxes included.
    CGridSettingsDialog v = values_;
    FieldReader read;
    read.Real(GridSize, texts[GridSize], v.gridSize,
              RealRange{CGridSettingsDialog::kMinGrid, CGridSettingsDialog::kMaxGrid});
    read.Real(RotationDegrees, texts[RotationDegrees], v.rotationSnapDegrees);
    if (!read.ok())
        return read.error();
    v.showCoarseGrid = showCoarseGrid ? 1 : 0;
    v.showFineGrid = showFineGrid ? 1 : 0;
    v.useRotationSnap = useRotationSnap ? 1 : 0;
    values_ = v;
    return std::nullopt;
}

std::optional<FieldError> CGridSettingsForm::GridPreset(double size) {
    auto error = Take();
    // Set after Take, which would otherwise put the edit box's number back over the preset.
    values_.gridSize = size;
    Show();
    return error;
}

std::optional<FieldError> CGridSettingsForm::RotationPreset(double degrees) {
    auto error = Take();
    values_.rotationSnapDegrees = degrees;
    Show();
    return error;
}

std::optional<FieldError> CGridSettingsForm::Accept() {
    if (auto error = Take())
        return error;
    // A step of 0 degrees or less would make the end of a rotate drag divide by zero.
    std::string message;
    if (!values_.Validate(&message))
        return FieldError{RotationDegrees, message};
    return std::nullopt;
}

} // namespace keldo
