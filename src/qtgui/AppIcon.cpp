// SPDX-License-Identifier: GPL-2.0-or-later
#include "qtgui/AppIcon.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <algorithm>
#include <array>
#include <cmath>

namespace keldo {

namespace {

// An isometric view of the unit block with its middle at centre, `side` across the faces'
// outline: x runs down to the right, y down to the left, z up.
class Block {
public:
    Block(QPointF centre, double side) : centre_(centre), k_(side / 2.0) {}

    QPointF At(double x, double y, double z) const {
        const double c = std::sqrt(3.0) / 2.0;
        // The block's middle (0.5, 0.5, 0.5) lands on the centre.
        x -= 0.5;
        y -= 0.5;
        z -= 0.5;
        return centre_ + k_ * QPointF(c * (x - y), 0.5 * (x + y) - z);
    }

    QPolygonF Face(std::initializer_list<std::array<double, 3>> corners) const {
        QPolygonF p;
        for (const auto& v : corners)
            p << At(v[0], v[1], v[2]);
        return p;
    }

private:
    QPointF centre_;
    double k_;
};

// Light comes from above and the left: the top is brightest, the left face next.
const QColor kTop(226, 170, 72), kLeft(178, 108, 46), kRight(120, 66, 30);

// The block with its front top corner carved out, as adding a box and subtracting a smaller one
// leaves it.
void DrawCarvedBlock(QPainter& p, QPointF centre, double side, double edge) {
    const Block b(centre, side);
    p.setPen(edge > 0 ? QPen(QColor(40, 22, 10), edge, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin)
                      : QPen(Qt::NoPen));
    auto face = [&](const QColor& colour, std::initializer_list<std::array<double, 3>> corners) {
        p.setBrush(colour);
        p.drawPolygon(b.Face(corners));
    };
    // The whole block's three faces that face the viewer...
    face(kTop, {{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}});
    face(kLeft, {{0, 1, 0}, {1, 1, 0}, {1, 1, 1}, {0, 1, 1}});
    face(kRight, {{1, 0, 0}, {1, 1, 0}, {1, 1, 1}, {1, 0, 1}});
    // ...then the carved corner's three inner faces over them: they cover exactly the corner's
    // outline, so no face of the removed part shows.
    const double h = 0.5;
    face(kTop.darker(125), {{h, h, h}, {1, h, h}, {1, 1, h}, {h, 1, h}});
    face(kRight.darker(115), {{h, h, h}, {h, 1, h}, {h, 1, 1}, {h, h, 1}});
    face(kLeft.darker(120), {{h, h, h}, {1, h, h}, {1, h, 1}, {h, h, 1}});
}

// A transparent square picture of size pixels, painted smoothly by draw(painter, size).
template <class Draw> QImage Drawn(int size, Draw draw) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p, static_cast<double>(size));
    p.end();
    return image;
}

// Edges are drawn from 32 pixels up; below, the faces' shades alone keep the shape clear.
double EdgeWidth(int size) {
    return size >= 32 ? std::max(1.0, size / 64.0) : 0.0;
}

} // namespace

const std::vector<int>& IconSizes() {
    static const std::vector<int> sizes = {16, 22, 24, 32, 48, 64, 128, 256, 512};
    return sizes;
}

QImage DrawAppIcon(int size) {
    return Drawn(size, [size](QPainter& p, double s) {
        // A rounded tile of the plan views' dark blue, with their grid from 48 pixels up.
        const QRectF tile(s * 0.03, s * 0.03, s * 0.94, s * 0.94);
        QPainterPath outline;
        outline.addRoundedRect(tile, s * 0.16, s * 0.16);
        QLinearGradient shade(tile.topLeft(), tile.bottomLeft());
        shade.setColorAt(0, QColor(44, 62, 92));
        shade.setColorAt(1, QColor(22, 30, 48));
        p.fillPath(outline, shade);
        if (size >= 48) {
            p.save();
            p.setClipPath(outline);
            p.setPen(QPen(QColor(90, 120, 160, 110), std::max(1.0, s / 128.0)));
            const int lines = 8;
            for (int i = 1; i < lines; ++i) {
                const double at = tile.left() + tile.width() * i / lines;
                p.drawLine(QPointF(at, tile.top()), QPointF(at, tile.bottom()));
                p.drawLine(QPointF(tile.left(), at), QPointF(tile.right(), at));
            }
            p.restore();
        }
        DrawCarvedBlock(p, QPointF(s * 0.5, s * 0.52), s * (size >= 32 ? 0.72 : 0.80), EdgeWidth(size));
    });
}

QImage DrawLevelFileIcon(int size) {
    return Drawn(size, [size](QPainter& p, double s) {
        // A page with its top right corner folded down.
        const double left = s * 0.14, right = s * 0.86, top = s * 0.04, bottom = s * 0.96, fold = s * 0.22;
        const QPolygonF page({QPointF(left, top), QPointF(right - fold, top), QPointF(right, top + fold),
                              QPointF(right, bottom), QPointF(left, bottom)});
        p.setPen(QPen(QColor(110, 110, 110), std::max(1.0, s / 48.0)));
        p.setBrush(QColor(250, 250, 246));
        p.drawPolygon(page);
        p.setBrush(QColor(210, 210, 204));
        p.drawPolygon(QPolygonF(
            {QPointF(right - fold, top), QPointF(right - fold, top + fold), QPointF(right, top + fold)}));
        DrawCarvedBlock(p, QPointF(s * 0.5, s * 0.6), s * 0.58, EdgeWidth(size));
    });
}

} // namespace keldo
