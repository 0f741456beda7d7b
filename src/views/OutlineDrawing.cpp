#include "document/CommandIds.h"
#include "views/DrawColours.h"
#include "views/Fixed.h"
#include "views/RenderContext.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace keldo {

void CRenderContext::DrawMarker(const Point& p, Colour colour) {
    // A point saturated at the int range keeps its square inside the range too.
    constexpr int kLimit = 2147483647 - 2;
    const int x = std::clamp(p.x, -kLimit, kLimit), y = std::clamp(p.y, -kLimit, kLimit);
    dc->FillRect({x - 2, y - 2, x + 2, y + 2}, colour);
}

void CRenderContext::DrawPolygonOutline(const CKeldoPoly& poly, Colour markerColour) {
    if (IsPerspectiveView(drawType)) {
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

namespace {

// The index range of the grid lines covering [centre - half, centre + half] for spacing g.
// A whole spacing keeps the integer arithmetic of the classic grid (the same lines); any other
// spacing, or a range beyond the int range, takes the range in doubles with floor.
struct IndexRange {
    int64_t first, last;
};

IndexRange GridRange(double centre, double half, double g) {
    const double lo = centre - half, hi = centre + half;
    const bool whole = g >= 1.0 && g == std::floor(g) && g < 2147483647.0;
    if (whole && std::fabs(lo) < 2.0e9 && std::fabs(hi) < 2.0e9) {
        const int gi = static_cast<int>(g);
        return {static_cast<int>(lo) / gi, static_cast<int>(hi) / gi};
    }
    return {SaturateInt64(std::floor(lo / g)), SaturateInt64(std::floor(hi / g))};
}

} // namespace

void CRenderContext::DrawGrid(bool showFine, bool showCoarse) {
    double h, v;
    switch (drawType) {
    case cmd::kViewTop:
        h = eye.x, v = eye.z;
        break;
    case cmd::kViewSide:
        h = eye.z, v = eye.y;
        break;
    case cmd::kViewFront:
        h = eye.x, v = eye.y;
        break;
    default:
        return;
    }
    const Size client = dc->ClientSize();
    const int halfW = client.width / 2, halfH = client.height / 2;
    const Point oldOrigin = dc->SetViewportOrigin({halfW, halfH});
    const double g = drawGrid, zoom = drawZoom;
    const double w = halfW / zoom, hh = halfH / zoom;
    // Too large a range would mean an absurd number of lines; the density limits normally prevent it.
    const bool usable = g > 0 && zoom > 0 && std::isfinite(w) && std::isfinite(hh);

    auto drawLines = [&](Colour colour, int step) {
        const Pen old = dc->SelectPen({colour, 1});
        const IndexRange xs = GridRange(h, w, g), ys = GridRange(v, hh, g);
        const int64_t x0 = step == 1 ? xs.first : xs.first - xs.first % step;
        for (int64_t i = x0; i <= xs.last; i += step) {
            const int x = SaturateInt((static_cast<double>(i) * g - h) * zoom);
            dc->MoveTo(x, -halfH);
            dc->LineTo(x, halfH);
        }
        const int64_t y0 = step == 1 ? ys.first : ys.first - ys.first % step;
        for (int64_t j = y0; j <= ys.last; j += step) {
            const int y = SaturateInt((v - static_cast<double>(j) * g) * zoom);
            dc->MoveTo(-halfW, y);
            dc->LineTo(halfW, y);
        }
        dc->RestorePen(old);
    };
    if (usable && showFine && g * zoom > 20)
        drawLines(kFineGridColour, 1);
    if (usable && showCoarse && g * 10 * zoom > 30)
        drawLines(kCoarseGridColour, 10);

    const int e = zoom > 1 ? SaturateInt(32000 / zoom) : 32000;
    const Pen old = dc->SelectPen({kAxisLineColour, 1});
    const int ax = SaturateInt(-(zoom * h));
    dc->MoveTo(ax, -e);
    dc->LineTo(ax, e);
    const int ay = SaturateInt(zoom * v);
    dc->MoveTo(-e, ay);
    dc->LineTo(e, ay);
    dc->RestorePen(old);
    dc->SetViewportOrigin(oldOrigin);
}

} // namespace keldo
