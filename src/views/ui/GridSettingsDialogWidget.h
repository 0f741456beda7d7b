// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "brushes/ui/NumberFieldDialog.h"
#include "views/GridSettingsForm.h"

class QCheckBox;

namespace keldo {

// "Grid Settings": grid size with its presets, fine and coarse grid, the rotation snap in degrees
// with its presets, and whether rotations snap.
class CGridSettingsDialogWidget : public CNumberFieldDialog {
    Q_OBJECT
public:
    CGridSettingsDialogWidget(CGridSettingsDialog& values, QWidget* parent = nullptr);

private:
    void TakeControls();
    void ShowControls();
    void Preset(bool grid, double value);
    void OnOk();

    CGridSettingsForm form_;
    QCheckBox* fine_;
    QCheckBox* coarse_;
    QCheckBox* snap_;
};

bool RunGridSettingsDialogQt(QWidget* parent, CGridSettingsDialog& values);

} // namespace keldo
