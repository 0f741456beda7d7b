// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "geometry/Polygon.h"

#include <string>

namespace keldo {

class CKeldoBrush;

// One face line of a .map brush block as the export writes it: its three points (editor axes,
// in the order written), the plane they give, and the face's texture and alignment.
struct FaceLine {
    PlanePoints points;
    Plane plane;
    FaceTexture texture;
};

// The plane through three points, its normal along (p[1] - p[0]) x (p[2] - p[0]); a zero
// normal when they span no triangle.
Plane PlaneThrough(const PlanePoints& points);

// The points a face line gives a polygon: three well-spread vertices in winding order (the
// other way round when reversed), as whole numbers when rounding them moves none of the
// polygon's vertices 0.001 unit or more off their plane, and exactly otherwise.
PlanePoints PolygonLinePoints(const CKeldoPoly& poly, bool reversed);
PlanePoints PolygonLinePoints(const Vector3* vertices, int count, bool reversed);

// The face line of the brush's world polygon index (reversed for a face written from the back):
// the points the face was imported with while the brush stands where the import put it,
// otherwise the polygon's own; the polygon's texture and alignment.
FaceLine BrushFaceLine(const CKeldoBrush& brush, int index, bool reversed);

// Appends the line in Quake's axes: "( x y z ) ( x y z ) ( x y z ) NAME xoff yoff rotation
// xscale yscale", or in a Valve 220 file "... NAME [ ux uy uz uoff ] [ vx vy vz voff ] rotation
// xscale yscale", a standard face's alignment given as the axes that map it the same way.
void AppendFaceLine(const FaceLine& face, bool valve220, std::string& out);

} // namespace keldo
