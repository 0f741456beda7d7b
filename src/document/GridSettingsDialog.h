// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string>

namespace keldo {

class CKELDODoc;

// The values of the Grid Settings dialog, all 0 until the command fills them from the level.
class CGridSettingsDialog {
public:
    static constexpr double kMinGrid = 1.0;
    static constexpr double kMaxGrid = 2500.0;

    double gridSize = 0;
    double rotationSnapDegrees = 0;
    int showCoarseGrid = 0;
    int showFineGrid = 0;
    int useRotationSnap = 0;

    // From the level's fields; the rotation step is shown in degrees.
    void Fill(const CKELDODoc& doc);
    // Whether the values can be stored: a grid of 1 to 2500 and a rotation step above 0
    // (a step of 0 would make the end of a rotate drag divide by zero). message says why not.
    bool Validate(std::string* message) const;
    // Stores valid values back into the level (degrees back into angle units); false, storing
    // nothing, when they are not valid.
    bool Store(CKELDODoc& doc) const;
};

} // namespace keldo
