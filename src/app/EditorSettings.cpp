// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/EditorSettings.h"

#include "settings/GlobalSettings.h"

#include <QSettings>
#include <algorithm>

namespace keldo {

namespace {
// Copies the global editor settings to and from a QSettings store under these keys. Load and store
// share them, so renaming one makes values saved under the old name go unread.
constexpr const char* kAutosaveKey = "Autosave/Minutes";
constexpr const char* kBackupsKey = "Save/KeepBackups";
constexpr const char* kOneViewKey = "Views/OpenInOneView";
constexpr const char* kSearchPathKey = "Textures/SearchPath";
constexpr const char* kTextureLockKey = "Textures/Lock";
} // namespace

// Each current value is passed as the default, so a missing key leaves its setting unchanged.
void LoadEditorSettings(GlobalSettings& settings, QSettings& store) {
    bool ok = false;
    const int minutes = store.value(kAutosaveKey, settings.autosaveMinutes).toInt(&ok);
    // Text that isn't a number gives 0 with ok false, and the old interval stays. Numbers out of
    // range are clamped: -5 becomes 0.
    if (ok)
        settings.autosaveMinutes = std::clamp(minutes, 0, kMaxAutosaveMinutes);
    settings.keepBackups = store.value(kBackupsKey, settings.keepBackups).toBool();
    settings.openInOneView = store.value(kOneViewKey, settings.openInOneView).toBool();
    settings.textureSearchPath =
        store.value(kSearchPathKey, QString::fromStdString(settings.textureSearchPath)).toString().toStdString();
    settings.textureLock = store.value(kTextureLockKey, settings.textureLock).toBool();
}

// Values are written as they are; the minutes are clamped only on loading.
void StoreEditorSettings(const GlobalSettings& settings, QSettings& store) {
    store.setValue(kAutosaveKey, settings.autosaveMinutes);
    store.setValue(kBackupsKey, settings.keepBackups);
    store.setValue(kOneViewKey, settings.openInOneView);
    store.setValue(kSearchPathKey, QString::fromStdString(settings.textureSearchPath));
    store.setValue(kTextureLockKey, settings.textureLock);
}

} // namespace keldo
