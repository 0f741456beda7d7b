// SPDX-License-Identifier: GPL-2.0-or-later
// A convex brush that nothing carves is already a solid the compilers take: its faces are
// written as they are, without building and cutting its world.

#include "brushes/Brush.h"
#include "exchange/ConvexDecomposition.h"
#include "exchange/FaceLine.h"

#include <vector>

namespace keldo {

namespace {

// Whether every vertex of the brush lies behind or in the plane of each of its polygons.
bool IsConvex(const CKeldoBrush& brush, const std::vector<int>& faces) {
    for (int i : faces) {
        const Plane plane = ComputePlane(brush.worldPolys[static_cast<size_t>(i)]);
        for (int j : faces) {
            const CKeldoPoly& p = brush.worldPolys[static_cast<size_t>(j)];
            for (int v = 0; v < p.vertexCount; ++v)
                if (plane.Distance(p.vertices[v]) > PLANE_EPSILON)
                    return false;
        }
    }
    return true;
}

} // namespace

bool WriteConvexBrush(const CKeldoBrush& brush, bool valve220, std::string& out, SolidCounts* counts) {
    std::vector<int> faces;
    faces.reserve(static_cast<size_t>(brush.polyCount));
    for (int i = 0; i < brush.polyCount && static_cast<size_t>(i) < brush.worldPolys.size(); ++i)
        if (brush.worldPolys[static_cast<size_t>(i)].vertexCount >= 3)
            faces.push_back(i);
    if (faces.size() < 4 || !IsConvex(brush, faces))
        return false;
    std::vector<FaceLine> lines;
    lines.reserve(faces.size());
    for (int i : faces)
        lines.push_back(BrushFaceLine(brush, i, false));
    Box bounds;
    bounds.Add(brush.boundsMin);
    bounds.Add(brush.boundsMax);
    FaceTexture fill;
    fill.name = brush.NameHandle();
    for (const std::vector<FaceLine>& solid : CompilableSolids(std::move(lines), bounds, fill, counts)) {
        out += "{\n";
        for (const FaceLine& line : solid)
            AppendFaceLine(line, valve220, out);
        out += "}\n";
    }
    return true;
}

} // namespace keldo
