// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

class QSettings;

namespace keldo {

struct GlobalSettings;

// The settings the editor keeps between runs, in the system's settings store: how often it
// writes recovery files and whether a save keeps a backup. Values out of range read as the
// nearest allowed one; missing ones keep what settings holds.
void LoadEditorSettings(GlobalSettings& settings, QSettings& store);
void StoreEditorSettings(const GlobalSettings& settings, QSettings& store);

} // namespace keldo
