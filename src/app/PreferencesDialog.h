// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QSpinBox;

namespace keldo {

struct GlobalSettings;

// Edit > Preferences: the minutes between autosaves (0 for none), the backup on save and the
// folders levels' WAD files are looked for in.
class CPreferencesDialog : public QDialog {
    Q_OBJECT
public:
    CPreferencesDialog(const GlobalSettings& settings, QWidget* parent = nullptr);
    // The dialog's values into settings.
    void Store(GlobalSettings& settings) const;

private:
    QSpinBox* minutes_;
    QCheckBox* backups_;
    QCheckBox* oneView_;
    QLineEdit* searchPath_;
};

// Runs the dialog on settings; they change only on OK.
bool RunPreferencesDialog(QWidget* parent, GlobalSettings& settings);

} // namespace keldo
