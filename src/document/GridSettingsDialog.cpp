// SPDX-License-Identifier: GPL-2.0-or-later
#include "document/GridSettingsDialog.h"

#include "document/Document.h"
#include "platform/CFormat.h"

#include <cmath>

namespace keldo {

// Carries the grid and rotation snap settings from the document to the dialog and back. The
// document keeps the snap in units of 8192 to a full turn and the dialog shows degrees, so 1024
// units appear as 45. Store validates before it writes, so rejected input leaves the document
// unchanged.
void CGridSettingsDialog::Fill(const CKELDODoc& doc) {
    gridSize = doc.gridSize;
    showCoarseGrid = doc.showCoarseGrid;
    showFineGrid = doc.showFineGrid;
    useRotationSnap = doc.useRotationSnap;
    rotationSnapDegrees = doc.rotationSnap * 360.0 / 8192.0;
}

bool CGridSettingsDialog::Validate(std::string* message) const {
    // The negated test also refuses NaN.
    if (!(gridSize >= kMinGrid && gridSize <= kMaxGrid)) {
        if (message)
            *message =
                "Please enter a number between " + FormatG(kMinGrid) + " and " + FormatG(kMaxGrid) + ".";
        return false;
    }
    const double units = rotationSnapDegrees * 8192.0 / 360.0;
    // Tested after the conversion, since a huge but finite angle can overflow to infinity there.
    if (!std::isfinite(units) || !(units > 0.0)) {
        if (message)
            *message = "Please enter a rotation snap above 0 degrees.";
        return false;
    }
    return true;
}

bool CGridSettingsDialog::Store(CKELDODoc& doc) const {
    if (!Validate(nullptr))
        return false;
    doc.gridSize = gridSize;
    doc.showCoarseGrid = showCoarseGrid;
    doc.showFineGrid = showFineGrid;
    doc.useRotationSnap = useRotationSnap;
    doc.rotationSnap = rotationSnapDegrees * 8192.0 / 360.0;
    return true;
}

} // namespace keldo
