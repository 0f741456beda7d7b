// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "platform/DeviceContext.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QSize>

namespace keldo {

// A DeviceContext over a QPainter, for a QImage (keldo-tool render) or a widget being painted.
// Lines and rectangles are drawn without antialiasing, in device pixels shifted by the
// viewport origin. The painter must stay active while this object is used.
class QtDeviceContext : public DeviceContext {
public:
    QtDeviceContext(QPainter& painter, QSize client);

    Pen SelectPen(const Pen& pen) override;
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void FillRect(const Rect& r, Colour colour) override;
    void FrameRect(const Rect& r, Colour colour) override;
    void DrawLabel(int x, int y, std::string_view text, Colour colour) override;
    Size LabelSize(std::string_view text) const override;
    void DrawDragRect(const Rect& current, const Rect* previous, int edge) override;
    Point SetViewportOrigin(const Point& origin) override;
    bool PtVisible(int x, int y) const override;
    Size ClientSize() const override { return {client_.width(), client_.height()}; }
    void CopyIndexedImage(const uint8_t* pixels, int width, int height, const PaletteEntry* table, int x,
                          int y) override;

private:
    void FrameEdges(const Rect& r, int edge, const QColor& colour);

    QPainter& painter_;
    QSize client_;
    QFont labelFont_;
    QFontMetrics labelMetrics_;
    Pen pen_;
    Point position_;
    Point origin_;
};

QColor ToQColor(Colour c);

} // namespace keldo
