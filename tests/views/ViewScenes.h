// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// Levels for the view tests, built through the document's own commands as a user builds them.

#include "brushes/Brush.h"
#include "document/Document.h"

namespace keldo::test {

// The sample palette and WAD that make-sample-data writes.
void LoadSampleTextures(CKELDODoc& doc);

// Adds or subtracts a box (hollow with walls 16 thick when asked, turned by yaw about Y) through
// the scratch brush and the Add or Subtract command.
void PlaceBox(CKELDODoc& doc, const Vector3& centre, const Vector3& size, int operation, bool hollow = false,
              double yaw = 0, const char* texture = "brick1");

} // namespace keldo::test
