// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "archive/TextArchive.h"
#include "geometry/Polygon.h"

namespace keldo {

// The polygon's text record, from "CKeldoPoly" to "End CKeldoPoly". Beyond the vertices and the
// "PTexData" line (rotation, offsets and scales as whole numbers where they are), a record holds
// optional lines only where the polygon needs them: "PTexName" when its texture name is its own
// (not impliedName, the name a reader gives a polygon without one), "PTexAlign" with the real
// offsets, rotation and scales when they are not whole numbers, "PTexValve" with the Valve 220
// axes, and "PPoints" with the three points of an imported face (points, when given).
void WritePolygon(TextArchive& ar, const CKeldoPoly& poly, TextureName impliedName = {},
                  const PlanePoints* points = nullptr);
// Reads a polygon record; the "End CKeldoPoly" line itself is left for the enclosing record.
// Throws ArchiveError when there is no "CKeldoPoly" line before the enclosing end line, or when
// "NumVrts" is missing or outside 0..32. "V" lines are only taken up to the polygon's own end line.
// Missing lines leave the fields as they were. Answers whether a "PPoints" line filled points.
bool ReadPolygon(TextArchive& ar, CKeldoPoly& poly, PlanePoints* points = nullptr);

} // namespace keldo
