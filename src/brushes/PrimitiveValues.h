// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

namespace keldo {

class CKeldoBrush;
class Prompts;

// The values of the four primitive dialogs, kept by the document for its whole life so each
// dialog reopens with the values last entered for the level. SetDefaults is the "Defaults" button.

struct BoxValues {
    double topX = 128, topZ = 128;
    double bottomX = 128, bottomZ = 128;
    double height = 128;
    double wallThickness = 16;
    bool hollow = false;

    void SetDefaults() { *this = BoxValues{}; }
    bool operator==(const BoxValues&) const = default;
};

struct SpheroidValues {
    double xSize = 256, ySize = 256, zSize = 256;
    int verticalBands = 8;   // 3 to 100
    int horizontalBands = 4; // 2 to 100
    double wallThickness = 16;
    int hollow = 0; // 0 solid, 1 hollow

    void SetDefaults() { *this = SpheroidValues{}; }
    bool operator==(const SpheroidValues&) const = default;
};

struct CylinderValues {
    double topXSize = 128, topZSize = 128, topXOffset = 0, topZOffset = 0;
    double bottomXSize = 128, bottomZSize = 128, bottomXOffset = 0, bottomZOffset = 0;
    double height = 512;
    double stripes = 6;        // 3 to 31
    double wallThickness = 16; // 1 to 10000
    int type = 0;              // 0 solid, 1 hollow, 2 ring

    void SetDefaults() { *this = CylinderValues{}; }
    bool operator==(const CylinderValues&) const = default;
};

struct StaircaseValues {
    double height = 128, width = 64, length = 128;
    double stairs = 8;
    bool ramp = false;

    bool operator==(const StaircaseValues&) const = default;
};

// The most polygons a generator makes for one brush; larger requests are refused.
inline constexpr int kMaxBrushPolygons = 1 << 16;

// True when the spheroid's band counts are usable but there are fewer vertical than
// horizontal bands: the command asks again instead of generating.
bool SpheroidNeedsMoreBands(const SpheroidValues& values);

// Each generator replaces only the brush's polygons; its transform and name stay.
void GenerateBox(const BoxValues& values, CKeldoBrush& brush);
// Answers false, leaving the brush unchanged, when the band counts cannot make a spheroid
// (or the values are not finite numbers).
bool GenerateSpheroid(const SpheroidValues& values, CKeldoBrush& brush);
void GenerateCylinder(const CylinderValues& values, CKeldoBrush& brush);
void GenerateStaircase(const StaircaseValues& values, CKeldoBrush& brush);

// The Create Spheroid command: the dialog, and the generation on OK. When there are fewer
// vertical than horizontal bands the message "There must be more vertical bands!" is shown
// and the dialog runs again, until the values are accepted or the dialog is cancelled.
void RunSpheroidCommand(SpheroidValues& values, CKeldoBrush& brush, Prompts& prompts);

} // namespace keldo
