// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string>

namespace keldo {

class Prompts;
struct GlobalSettings;

// Dialog commands of the level whose dialog logic lives with another subsystem; the document's
// command handlers call these.

// Map Settings: the palette, WAD and entity definition paths of the program-wide settings and
// the level's own definition file (changed on OK only, which it answers).
bool EditGlobalSettings(GlobalSettings& settings, Prompts& prompts, std::string* levelDefinitions);

} // namespace keldo
