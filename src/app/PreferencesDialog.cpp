// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/PreferencesDialog.h"

#include "settings/GlobalSettings.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

namespace keldo {

// Builds the modal form that edits a few program settings and copies them back when the user
// agrees. The constructor fills the widgets from the settings it is given and keeps no reference
// to them. Store reads the widgets back and leaves the other fields of the struct alone.
// RunPreferencesDialog ties the two together: it constructs the dialog, runs it, and calls Store
// only after OK, so Cancel drops the edits with the dialog.
CPreferencesDialog::CPreferencesDialog(const GlobalSettings& settings, QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("Preferences"));
    setObjectName(QStringLiteral("Preferences"));
    minutes_ = new QSpinBox(this);
    minutes_->setObjectName(QStringLiteral("autosaveMinutes"));
    // A stored value outside this range is clamped by setValue below, and OK then writes the
    // clamped number back.
    minutes_->setRange(0, kMaxAutosaveMinutes);
    // Qt shows this text in place of the number at the minimum, so 0 reads "Never".
    minutes_->setSpecialValueText(tr("Never"));
    auto unit = [this](int n) { minutes_->setSuffix(n == 1 ? tr(" minute") : tr(" minutes")); };
    connect(minutes_, &QSpinBox::valueChanged, this, unit);
    minutes_->setValue(settings.autosaveMinutes);
    // Called by hand because a spin box starts at 0 and setValue(0) changes nothing: no signal
    // comes, and the suffix would stay unset.
    unit(minutes_->value());
    backups_ = new QCheckBox(tr("&Keep the replaced file as NAME.kld.bak"), this);
    backups_->setObjectName(QStringLiteral("keepBackups"));
    backups_->setChecked(settings.keepBackups);
    oneView_ = new QCheckBox(tr("Open levels in &one view (not the four views)"), this);
    oneView_->setObjectName(QStringLiteral("openInOneView"));
    oneView_->setChecked(settings.openInOneView);
    searchPath_ = new QLineEdit(QString::fromStdString(settings.textureSearchPath), this);
    searchPath_->setObjectName(QStringLiteral("textureSearchPath"));
    searchPath_->setPlaceholderText(tr("folders separated by ; or :"));
    searchPath_->setToolTip(tr("Folders a level's WAD files are looked for in when they are not where its "
                               "\"wad\" key says: first by the path the key gives, then by the file name alone."));
    searchPath_->setMinimumWidth(320);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("buttons"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* form = new QFormLayout;
    form->addRow(tr("&Autosave unsaved levels every:"), minutes_);
    form->addRow(tr("When saving over a level:"), backups_);
    form->addRow(tr("New and opened levels:"), oneView_);
    form->addRow(tr("&Texture search path:"), searchPath_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

void CPreferencesDialog::Store(GlobalSettings& settings) const {
    settings.autosaveMinutes = minutes_->value();
    settings.keepBackups = backups_->isChecked();
    settings.openInOneView = oneView_->isChecked();
    // Blanks around the path are cut, so a field holding only spaces is stored as an empty path.
    settings.textureSearchPath = searchPath_->text().trimmed().toStdString();
}

bool RunPreferencesDialog(QWidget* parent, GlobalSettings& settings) {
    CPreferencesDialog dialog(settings, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    dialog.Store(settings);
    return true;
}

} // namespace keldo
