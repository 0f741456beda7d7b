// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "geometry/TextureName.h"
#include "geometry/Vector3.h"

#include <cmath>
#include <cstdint>

namespace keldo {

// The two ways a .map face line aligns its texture.
enum class TextureForm : uint8_t {
    Standard, // offsets, rotation and scales over the axes of the nearest axial plane
    Valve220, // explicit u and v axes with their offsets, and scales
};

// The texture of one face and its alignment. An empty name on a brush's own polygon stands for
// the brush's name; world polygons always carry the name resolved.
// (The alignment comes first, in the .map line's order, so {x, y, rotation, xs, ys} sets it.)
struct FaceTexture {
    double xOffset = 0.0;  // texels along s (the Valve form's u offset)
    double yOffset = 0.0;  // texels along t (the Valve form's v offset)
    double rotation = 0.0; // degrees
    double xScale = 1.0;   // world units per texel; 0 counts as 1
    double yScale = 1.0;
    TextureName name = {};
    // The Valve form's axes, in the editor's axes; unused in the standard form.
    Vector3 uAxis = {};
    Vector3 vAxis = {};
    TextureForm form = TextureForm::Standard;

    bool operator==(const FaceTexture&) const = default;
    bool IsValve() const { return form == TextureForm::Valve220; }
};

inline constexpr int kMaxPolyVertices = 32;

// A convex planar polygon of at most 32 vertices: a plain record, copied as a whole.
// Winding: the normal points toward the side from which the vertices run counter-clockwise.
struct CKeldoPoly {
    int32_t colour = 0; // palette index for flat drawing
    int32_t vertexCount = 0;
    Vector3 vertices[kMaxPolyVertices];
    FaceTexture texture;

    // Appends a vertex; answers false (and changes nothing) when the polygon is full.
    bool AddVertex(const Vector3& v) {
        if (vertexCount >= kMaxPolyVertices)
            return false;
        vertices[vertexCount++] = v;
        return true;
    }
    void Reverse();
    bool operator==(const CKeldoPoly&) const = default;
};

// normal . p + d = 0 on the plane; positive distances are in front.
struct Plane {
    Vector3 normal;
    double d = 0.0;

    double Distance(const Vector3& p) const { return Dot(normal, p) + d; }
    Plane Flipped() const { return {-normal, -d}; }
};

inline constexpr double PLANE_EPSILON = 0.001;
// Twice a polygon's area below this fraction of its squared size (its farthest vertex from the
// first) counts as no area: the direction of so small a normal is lost in the rounding.
inline constexpr double kAreaTolerance = 1e-12;

// Three points that define a plane, as a .map face line gives them, in the editor's axes: the
// plane's normal points along (p[1] - p[0]) x (p[2] - p[0]).
struct PlanePoints {
    Vector3 p[3];
    bool operator==(const PlanePoints&) const = default;
};

// Point against plane.
inline constexpr int SIDE_FRONT = 0;
inline constexpr int SIDE_BACK = 1;
inline constexpr int SIDE_ON = 2;

// Polygon against plane.
inline constexpr int POLY_FRONT = 0;
inline constexpr int POLY_BACK = 1;
inline constexpr int POLY_SPANNING = 3;
inline constexpr int POLY_COPLANAR_SAME = 4;
inline constexpr int POLY_COPLANAR_OPPOSITE = 5;

// The plane of a polygon by Newell's method over all its edges, through its vertices' centroid. A
// polygon without area (fewer than three vertices, all on a line or a point) has no plane: the
// answer is the zero plane, which HasPlane tells apart.
Plane ComputePlane(const CKeldoPoly& poly);
inline bool HasPlane(const Plane& p) {
    return Dot(p.normal, p.normal) > 0.5 && std::isfinite(p.d);
}
// The area of a planar polygon (not a number when a vertex is not finite).
double PolygonArea(const CKeldoPoly& poly);
int ClassifyPoint(const Plane& plane, const Vector3& p);
int ClassifyPolygon(const Plane& plane, const CKeldoPoly& poly);
// The point where the line through a and b meets the plane (a and b on strictly opposite sides).
Vector3 IntersectEdge(const Plane& plane, const Vector3& a, const Vector3& b);
// poly keeps its front part; back receives the back part with poly's colour and texture.
void SplitPolygon(const Plane& plane, CKeldoPoly& poly, CKeldoPoly& back);
// A 4-vertex square lying in the plane, whose own plane is the given plane: centred on the
// point of the plane nearest `near`, reaching halfSize from its centre along two unit axes.
// Flipped: the same square facing the other way.
CKeldoPoly BaseSquare(const Plane& plane, const Vector3& near, double halfSize);
CKeldoPoly BaseSquareFlipped(const Plane& plane, const Vector3& near, double halfSize);
// The half size of a square, centred on the point of its plane nearest the box's centre, that
// covers the plane's whole cut through the box, with a margin.
double SquareHalfSizeFor(const Vector3& boundsMin, const Vector3& boundsMax);

} // namespace keldo
