// SPDX-License-Identifier: GPL-2.0-or-later
#include "qtgui/QtDeviceContext.h"

#include "qtgui/QtImages.h"

#include <QPen>

namespace keldo {

// Draws on a QPainter while keeping a selected pen, a current position and a viewport origin. The
// origin is added to the coordinates in each drawing call, not set as a painter transform, so a
// new drawing method must add it too. Only lines use the selected pen: fills and frames are
// painted as solid rectangles in their own colour, and labels set a pen for themselves and put the
// old one back.
QColor ToQColor(Colour c) {
    return QColor(RedOf(c), GreenOf(c), BlueOf(c));
}

namespace {

// Small and plain, so coordinates and names fit between grid lines on any desktop.
QFont MakeLabelFont() {
    QFont font("Sans Serif");
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(10);
    return font;
}

} // namespace

// labelFont_ is declared before labelMetrics_, so the font exists when the metrics are built from
// it. Selecting the default pen here makes the painter agree with pen_ from the start.
QtDeviceContext::QtDeviceContext(QPainter& painter, QSize client)
    : painter_(painter), client_(client), labelFont_(MakeLabelFont()), labelMetrics_(labelFont_) {
    painter_.setRenderHint(QPainter::Antialiasing, false);
    SelectPen(pen_);
}

Pen QtDeviceContext::SelectPen(const Pen& pen) {
    const Pen old = pen_;
    pen_ = pen;
    QPen qpen(ToQColor(pen.colour));
    // Qt takes width 0 as a cosmetic pen, so 0 and negative widths become 1.
    qpen.setWidth(std::max(1, pen.width));
    qpen.setStyle(pen.dashed ? Qt::DashLine : Qt::SolidLine);
    qpen.setCapStyle(Qt::SquareCap);
    qpen.setJoinStyle(Qt::MiterJoin);
    painter_.setPen(qpen);
    return old;
}

void QtDeviceContext::MoveTo(int x, int y) {
    position_ = {x, y};
}

void QtDeviceContext::LineTo(int x, int y) {
    // position_ is stored without the origin, so changing the origin between MoveTo and LineTo
    // moves the line's start as well.
    painter_.drawLine(QPoint(position_.x + origin_.x, position_.y + origin_.y),
                      QPoint(x + origin_.x, y + origin_.y));
    position_ = {x, y};
}

void QtDeviceContext::FillRect(const Rect& r, Colour colour) {
    const Rect n = r.Normalized();
    painter_.fillRect(QRect(n.left + origin_.x, n.top + origin_.y, n.Width(), n.Height()), ToQColor(colour));
}

void QtDeviceContext::FrameEdges(const Rect& r, int edge, const QColor& colour) {
    const Rect n = r.Normalized();
    const int x = n.left + origin_.x, y = n.top + origin_.y, w = n.Width(), h = n.Height();
    if (w <= 0 || h <= 0)
        return;
    // Keeps the strips inside the rectangle: edge 5 on a 3 by 8 one becomes 3.
    const int e = std::min({edge, w, h});
    painter_.fillRect(QRect(x, y, w, e), colour);
    if (h > e)
        painter_.fillRect(QRect(x, y + h - e, w, e), colour);
    // The sides leave out the corners: a 10 by 6 frame with edge 1 has sides 4 high. Under
    // DrawDragRect's XOR a corner painted twice would vanish.
    if (h > 2 * e) {
        painter_.fillRect(QRect(x, y + e, e, h - 2 * e), colour);
        if (w > e)
            painter_.fillRect(QRect(x + w - e, y + e, e, h - 2 * e), colour);
    }
}

void QtDeviceContext::FrameRect(const Rect& r, Colour colour) {
    FrameEdges(r, 1, ToQColor(colour));
}

void QtDeviceContext::DrawLabel(int x, int y, std::string_view text, Colour colour) {
    const QString t = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    painter_.save();
    painter_.setFont(labelFont_);
    painter_.setPen(ToQColor(colour));
    // y is the top of the label, but drawText wants the baseline, so the ascent is added.
    painter_.drawText(QPoint(x + origin_.x, y + origin_.y + labelMetrics_.ascent()), t);
    painter_.restore();
}

Size QtDeviceContext::LabelSize(std::string_view text) const {
    const QString t = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    return {labelMetrics_.horizontalAdvance(t), labelMetrics_.height()};
}

// Give as previous exactly the rectangle drawn last, with the same edge and origin, or traces of
// it remain; null erases nothing.
void QtDeviceContext::DrawDragRect(const Rect& current, const Rect* previous, int edge) {
    // An inverting frame, so drawing the same frame again erases it.
    const QPainter::CompositionMode mode = painter_.compositionMode();
    painter_.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    if (previous)
        FrameEdges(*previous, edge, Qt::white);
    FrameEdges(current, edge, Qt::white);
    painter_.setCompositionMode(mode);
}

Point QtDeviceContext::SetViewportOrigin(const Point& origin) {
    const Point old = origin_;
    origin_ = origin;
    return old;
}

bool QtDeviceContext::PtVisible(int x, int y) const {
    const int px = x + origin_.x, py = y + origin_.y;
    // The far edges are outside: in a client 100 wide, x 99 is visible and 100 is not.
    if (px < 0 || py < 0 || px >= client_.width() || py >= client_.height())
        return false;
    return !painter_.hasClipping() || painter_.clipRegion().contains(QPoint(px, py));
}

void QtDeviceContext::CopyIndexedImage(const uint8_t* pixels, int width, int height,
                                       const PaletteEntry* table, int x, int y) {
    if (width <= 0 || height <= 0)
        return;
    painter_.drawImage(QPoint(x + origin_.x, y + origin_.y), IndexedImage(pixels, width, height, table));
}

} // namespace keldo
