#pragma once

namespace keldo {

class CConstructiveBsp;
class Prompts;
struct GlobalSettings;

// Dialog commands of the level whose dialog logic lives with another subsystem; the document's
// command handlers call these.

// Map Settings: the palette and WAD paths of the program-wide settings (changed on OK only).
void EditGlobalSettings(GlobalSettings& settings, Prompts& prompts);
// Bsp Manager: the world's statistics and its quick or optimal rebuild.
void RunBspManager(CConstructiveBsp& world, Prompts& prompts);

} // namespace keldo
