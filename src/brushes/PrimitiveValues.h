#pragma once

namespace keldo {

class CKeldoBrush;
class Prompts;

// The values of the Create Box dialog, kept by the document for its whole life.
struct BoxValues {
    double topX = 128, topZ = 128;
    double bottomX = 128, bottomZ = 128;
    double height = 128;
    double wallThickness = 16;
    bool hollow = false;

    // The "Defaults" button.
    void SetDefaults() { *this = BoxValues{}; }
};

// Replaces the brush's polygons by a solid or hollow box (tapered when top and bottom differ).
void GenerateBox(const BoxValues& values, CKeldoBrush& brush);

} // namespace keldo
