#pragma once

#include <string>

namespace keldo {

// The program-wide settings: the process-wide axis mask (1 X, 2 Y, 4 Z) that the drag
// operations read, the palette and WAD2 paths new levels load their textures from, and the
// entity definition file (.fgd) levels are edited with unless they name their own (empty: the
// built-in classes). In memory only: every start begins with these defaults.
struct GlobalSettings {
    int activeAxisMask = 0;
    std::string wadPath = "MYWAD.WAD";
    std::string palettePath = "PALETTE.LMP";
    std::string entityDefinitionsPath;
};

// The single program-wide object.
GlobalSettings& Globals();

inline constexpr int kAxisX = 1;
inline constexpr int kAxisY = 2;
inline constexpr int kAxisZ = 4;

} // namespace keldo
