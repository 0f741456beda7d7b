// SPDX-License-Identifier: GPL-2.0-or-later
#include "views/DrawColours.h"
#include "views/Fixed.h"
#include "views/RenderContext.h"

#include <algorithm>

namespace keldo {

// Draws a polygon through dc as a closed outline with a square marker on each vertex. Perspective
// types take the vertices ClipAndProject gives, cut at the near plane; other types project each
// vertex by itself into points. The lines go down before the markers, so the squares stay visible
// over them.
void CRenderContext::DrawMarker(const Point& p, Colour colour) {
    // A point saturated at the int range keeps its square inside the range too.
    constexpr int kLimit = 2147483647 - 2;
    const int x = std::clamp(p.x, -kLimit, kLimit), y = std::clamp(p.y, -kLimit, kLimit);
    dc->FillRect({x - 2, y - 2, x + 2, y + 2}, colour);
}

void CRenderContext::DrawPolygonOutline(const CKeldoPoly& poly, Colour markerColour) {
    if (IsPerspectiveView(drawType)) {
        // Reads viewMatrix, so ComputeViewMatrix must have run since the camera last changed.
        const ScreenPolygon s = ClipAndProject(poly);
        if (s.vertexCount < 3)
            return;
        auto at = [&s](int i) { return Point{SaturateInt(s.vertices[i].x), SaturateInt(s.vertices[i].y)}; };
        dc->MoveTo(at(0).x, at(0).y);
        for (int i = 1; i < s.vertexCount; ++i)
            dc->LineTo(at(i).x, at(i).y);
        dc->LineTo(at(0).x, at(0).y);
        for (int i = 0; i < s.vertexCount; ++i)
            DrawMarker(at(i), markerColour);
        return;
    }
    // points holds kMaxPolyVertices entries, so the count is bounded before it limits the loops.
    const int n = std::clamp(poly.vertexCount, 0, kMaxPolyVertices);
    if (n == 0)
        return;
    for (int i = 0; i < n; ++i)
        points[i] = ProjectPoint(poly.vertices[i]);
    dc->MoveTo(points[0].x, points[0].y);
    for (int i = 1; i < n; ++i)
        dc->LineTo(points[i].x, points[i].y);
    dc->LineTo(points[0].x, points[0].y);
    for (int i = 0; i < n; ++i)
        DrawMarker(points[i], markerColour);
}

} // namespace keldo
