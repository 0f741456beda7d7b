// SPDX-License-Identifier: GPL-2.0-or-later
// The grid of the plan views: the snap grid itself (doubled while its lines would crowd), a
// coarse line every kCoarseEvery of them, the two axes through world 0, and coordinate labels
// along the top and left edges. Everything is placed about the view centre the geometry uses,
// so a brush snapped to the grid sits exactly on its lines.

#include "geometry/QuakeAxes.h"
#include "platform/CFormat.h"
#include "views/DrawColours.h"
#include "views/Fixed.h"
#include "views/GridSpacing.h"
#include "views/RenderContext.h"

#include <cmath>
#include <cstdint>
#include <string>

namespace keldo {

double ShownGridSpacing(double grid, double zoom) {
    if (!(grid > 0) || !(zoom > 0) || !std::isfinite(grid))
        return grid;
    double s = grid;
    while (s * zoom < kMinGridPixels && std::isfinite(s * 2))
        s *= 2;
    return s;
}

double GridLabelSpacing(double grid, double zoom, bool fineShown) {
    double s = ShownGridSpacing(grid, zoom);
    if (!fineShown)
        s *= kCoarseEvery;
    if (!(s > 0) || !(zoom > 0) || !std::isfinite(s))
        return s;
    while (s * zoom < kMinLabelPixels && std::isfinite(s * 2))
        s *= 2;
    return s;
}

namespace {

// The corner the axis legend takes.
constexpr int kLegendLength = 22;
constexpr int kLegendHeight = kLegendLength + 24;

// The index range of the lines at multiples of g covering [centre - half, centre + half].
// A whole spacing keeps integer arithmetic (the same lines as ever); any other spacing, or a
// range beyond the int range, takes the range in doubles with floor.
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

// Restores the viewport origin and pen of a device context when a drawing step ends.
class GridScope {
public:
    GridScope(DeviceContext& dc, Point origin) : dc_(dc), origin_(dc.SetViewportOrigin(origin)) {}
    ~GridScope() { dc_.SetViewportOrigin(origin_); }
    GridScope(const GridScope&) = delete;
    GridScope& operator=(const GridScope&) = delete;

private:
    DeviceContext& dc_;
    Point origin_;
};

} // namespace

bool CRenderContext::PlanGridFrame(PlanGrid& frame) const {
    if (!PlanScreenAxes(drawType, frame.axes))
        return false;
    frame.h = Component(eye, frame.axes.right);
    frame.v = Component(eye, frame.axes.up);
    const Size client = dc->ClientSize();
    // Far enough either way from the centre to reach both edges of the client area.
    frame.halfW = std::max(centreX, client.width - centreX);
    frame.halfH = std::max(centreY, client.height - centreY);
    frame.w = frame.halfW / drawZoom;
    frame.hh = frame.halfH / drawZoom;
    return drawZoom > 0 && std::isfinite(frame.w) && std::isfinite(frame.hh);
}

void CRenderContext::DrawGrid(bool showFine, bool showCoarse) {
    PlanGrid f;
    if (!PlanScreenAxes(drawType, f.axes))
        return;
    const bool usable = PlanGridFrame(f);
    const GridScope scope(*dc, {centreX, centreY});
    const double zoom = drawZoom;
    const double g = ShownGridSpacing(drawGrid, zoom);

    auto drawLines = [&](Colour colour, double spacing) {
        const Pen old = dc->SelectPen({colour, 1});
        const IndexRange xs = GridRange(f.h, f.w, spacing), ys = GridRange(f.v, f.hh, spacing);
        for (int64_t i = xs.first; i <= xs.last; ++i) {
            const int x = SaturateInt((static_cast<double>(i) * spacing - f.h) * zoom);
            dc->MoveTo(x, -f.halfH);
            dc->LineTo(x, f.halfH);
        }
        for (int64_t j = ys.first; j <= ys.last; ++j) {
            const int y = SaturateInt((f.v - static_cast<double>(j) * spacing) * zoom);
            dc->MoveTo(-f.halfW, y);
            dc->LineTo(f.halfW, y);
        }
        dc->RestorePen(old);
    };
    if (usable && g > 0 && std::isfinite(g)) {
        if (showFine)
            drawLines(kFineGridColour, g);
        if (showCoarse && std::isfinite(g * kCoarseEvery))
            drawLines(kCoarseGridColour, g * kCoarseEvery);
    }

    // The axes always; the extent keeps every coordinate handed on within 32000.
    const int e = zoom > 1 ? SaturateInt(32000 / zoom) : 32000;
    const Pen old = dc->SelectPen({kAxisLineColour, 1});
    const int ax = SaturateInt(-(zoom * f.h));
    dc->MoveTo(ax, -e);
    dc->LineTo(ax, e);
    const int ay = SaturateInt(zoom * f.v);
    dc->MoveTo(-e, ay);
    dc->LineTo(e, ay);
    dc->RestorePen(old);
}

void CRenderContext::DrawGridLabels(bool showFine, bool showCoarse) {
    PlanGrid f;
    if ((!showFine && !showCoarse) || !PlanGridFrame(f))
        return;
    const double zoom = drawZoom;
    const double spacing = GridLabelSpacing(drawGrid, zoom, showFine);
    if (!(spacing > 0) || !std::isfinite(spacing))
        return;
    const GridScope scope(*dc, {centreX, centreY});
    const int left = -centreX, top = -centreY, bottom = dc->ClientSize().height - centreY;
    const int rowHeight = dc->LabelSize("0").height;
    constexpr int kPad = 2;

    // Along the top, right of each vertical line.
    const IndexRange xs = GridRange(f.h, f.w, spacing);
    for (int64_t i = xs.first; i <= xs.last; ++i) {
        const double world = static_cast<double>(i) * spacing;
        const int x = SaturateInt((world - f.h) * zoom);
        if (x < left)
            continue;
        dc->DrawLabel(x + kPad, top + kPad, FormatG(world + 0.0), kGridLabelColour);
    }
    // Along the left, just above each horizontal line, below the row of the top labels.
    const IndexRange ys = GridRange(f.v, f.hh, spacing);
    for (int64_t j = ys.first; j <= ys.last; ++j) {
        const double world = static_cast<double>(j) * spacing;
        const int y = SaturateInt((f.v - world) * zoom);
        const int labelTop = y - rowHeight;
        // Below the top row of labels, and above the axis legend in the lower left corner.
        if (labelTop < top + rowHeight + 2 * kPad || labelTop + rowHeight > bottom - kLegendHeight)
            continue;
        dc->DrawLabel(left + kPad, labelTop, FormatG(world + 0.0), kGridLabelColour);
    }
}

void CRenderContext::DrawAxisLegend() {
    ScreenAxes axes;
    if (!PlanScreenAxes(drawType, axes))
        return;
    // Two short arrows in the lower left corner named with Quake's axes, the ones the status
    // bar, the grid labels and the exported map speak of.
    constexpr int kLength = kLegendLength;
    const Size client = dc->ClientSize();
    const int x0 = 10, y0 = client.height - 10;
    const Pen old = dc->SelectPen({kGridLabelColour, 1});
    dc->MoveTo(x0, y0);
    dc->LineTo(x0 + kLength, y0);
    dc->MoveTo(x0, y0);
    dc->LineTo(x0, y0 - kLength);
    dc->RestorePen(old);
    const std::string right(1, QuakeAxisName(axes.right)), up(1, QuakeAxisName(axes.up));
    const Size rs = dc->LabelSize(right), us = dc->LabelSize(up);
    dc->DrawLabel(x0 + kLength + 3, y0 - rs.height / 2, right, kGridLabelColour);
    dc->DrawLabel(x0 - us.width / 2, y0 - kLength - us.height - 1, up, kGridLabelColour);
}

} // namespace keldo
