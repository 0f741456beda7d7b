// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <string>

namespace keldo {

// The program-wide settings: the process-wide axis mask (1 X, 2 Y, 4 Z) that the drag
// operations read; the palette and WAD2 paths new levels load their textures from, the
// entity definition file (.fgd) levels are edited with unless they name their own (empty: the
// built-in classes), and the memory the BSP trees and a WAD2 file's textures may take, which
// live in memory only (every start begins with these defaults; ApplyEnvironment can change the
// budgets); and how the editor keeps work safe and the factor on the perspective cameras'
// flying speed, which the editor keeps between runs.
struct GlobalSettings {
    int activeAxisMask = 0;
    std::string wadPath = "MYWAD.WAD";
    std::string palettePath = "PALETTE.LMP";
    // Folders a level's WAD files are also looked for in, separated by ';' or ':' (kept
    // between runs by the editor).
    std::string textureSearchPath;
    // Texture lock: moving, turning, scaling or shearing a placed brush keeps its textures
    // fixed to its faces (kept between runs by the editor).
    bool textureLock = true;
    std::string entityDefinitionsPath;
    // Minutes between writes of unsaved levels to their recovery files; 0 writes none.
    int autosaveMinutes = 5;
    // Saving over a level first keeps the file it replaces as NAME.kld.bak.
    bool keepBackups = true;
    // A level without saved windows opens in one flat-shaded view instead of the four views
    // (top, side, front and a textured perspective view).
    bool openInOneView = false;
    // The factor on the perspective cameras' flying speed (View > Camera Speed).
    double cameraSpeed = 1.0;
    // The BSP trees of all open levels together: a rebuild that would need more stops and
    // names the brush. A quarter of the machine's memory.
    uint64_t bspMemoryBudget = DefaultBspMemoryBudget();
    // One WAD2 file with its textures: a larger one is refused with a message naming it.
    uint64_t wadMemoryBudget = uint64_t{256} << 20;

    static uint64_t DefaultBspMemoryBudget();
};

inline constexpr int kMaxAutosaveMinutes = 24 * 60;

// "N MB", rounded up, for the messages that name a budget.
std::string Megabytes(uint64_t bytes);

// The single program-wide object.
GlobalSettings& Globals();

// Takes the budgets from KELDO_BSP_MEMORY_MB and KELDO_WAD_MEMORY_MB when they hold a
// positive number of megabytes; answers a message for a value that is not one, else "".
std::string ApplyEnvironment(GlobalSettings& settings);

inline constexpr int kAxisX = 1;
inline constexpr int kAxisY = 2;
inline constexpr int kAxisZ = 4;

} // namespace keldo
