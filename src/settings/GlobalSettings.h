#pragma once

#include <string>

namespace keldo {

// The program-wide settings: the process-wide axis mask (1 X, 2 Y, 4 Z) that the drag
// operations read; the palette and WAD2 paths new levels load their textures from, and the
// entity definition file (.fgd) levels are edited with unless they name their own (empty: the
// built-in classes), which live in memory only (every start begins with these defaults); and
// how the editor keeps work safe and the factor on the perspective cameras' flying speed, which
// the editor keeps between runs.
struct GlobalSettings {
    int activeAxisMask = 0;
    std::string wadPath = "MYWAD.WAD";
    std::string palettePath = "PALETTE.LMP";
    std::string entityDefinitionsPath;
    // Minutes between writes of unsaved levels to their recovery files; 0 writes none.
    int autosaveMinutes = 5;
    // Saving over a level first keeps the file it replaces as NAME.kld.bak.
    bool keepBackups = true;
    // The factor on the perspective cameras' flying speed (View > Camera Speed).
    double cameraSpeed = 1.0;
};

inline constexpr int kMaxAutosaveMinutes = 24 * 60;

// The single program-wide object.
GlobalSettings& Globals();

inline constexpr int kAxisX = 1;
inline constexpr int kAxisY = 2;
inline constexpr int kAxisZ = 4;

} // namespace keldo
