#pragma once

#include "archive/TextArchive.h"
#include "geometry/Polygon.h"

namespace keldo {

// The polygon's text record, from "CKeldoPoly" to "End CKeldoPoly".
void WritePolygon(TextArchive& ar, const CKeldoPoly& poly);
// Reads a polygon record; the "End CKeldoPoly" line itself is left for the enclosing record.
// Throws ArchiveError when there is no "CKeldoPoly" line before the enclosing end line, or when
// "NumVrts" is missing or outside 0..32. "V" lines are only taken up to the polygon's own end line.
void ReadPolygon(TextArchive& ar, CKeldoPoly& poly);

} // namespace keldo
