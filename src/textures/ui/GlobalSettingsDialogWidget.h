// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "textures/GlobalSettingsDialog.h"

#include <QDialog>

class QLineEdit;

namespace keldo {

class Prompts;

// "Global Settings": the palette, WAD and entity definition paths with their Browse buttons
// (the level's own definition file only when opened for a level). The file choosers are
// asked through the prompts so the dialog behaves the same under a test's scripted answers.
class CGlobalSettingsDialogWidget : public QDialog {
    Q_OBJECT
public:
    CGlobalSettingsDialogWidget(CGlobalSettingsDialog& dialog, Prompts& prompts, QWidget* parent = nullptr);

private:
    void TakeEdits();
    void ShowStrings();

    CGlobalSettingsDialog& dialog_;
    Prompts& prompts_;
    QLineEdit* palette_;
    QLineEdit* wad_;
    QLineEdit* definitions_;
    QLineEdit* levelDefinitions_;
};

// Runs the dialog modally; true for OK, the dialog's strings then hold the edited paths.
bool RunGlobalSettingsDialogQt(QWidget* parent, CGlobalSettingsDialog& dialog, Prompts& prompts);

} // namespace keldo
