// SPDX-License-Identifier: GPL-2.0-or-later
#include "brushes/ui/PrimitivePictureWidget.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>

namespace keldo {

namespace {

const QColor kInk(0, 0, 0);
const QColor kMark(0, 0, 160);
const QColor kFront(176, 190, 214);
const QColor kTop(214, 222, 238);
const QColor kSide(138, 154, 184);

// A filled arrow head at `tip`, `length` long back along `back`, as wide as half its length
// either side of the shaft (`across` is the unit normal of the shaft).
void ArrowHead(QPainter& p, QPointF tip, QPointF back, QPointF across, double length) {
    QPolygonF arrow;
    arrow << tip << tip + back * length + across * (length / 2)
          << tip + back * length - across * (length / 2);
    p.setBrush(kMark);
    p.drawPolygon(arrow);
    p.setBrush(Qt::NoBrush);
}

// A letter or two in bold, centred on `centre` in a box `width` wide.
void Label(QPainter& p, QPointF centre, double width, const QString& label) {
    QFont f = p.font();
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRectF(centre.x() - width / 2, centre.y() - 7, width, 14), Qt::AlignCenter, label);
}

// A dimension line with arrow heads at both ends and its letter beside the middle.
void Dimension(QPainter& p, QPointF a, QPointF b, const QString& label, QPointF labelOffset) {
    p.setPen(QPen(kMark, 1));
    p.drawLine(a, b);
    const QPointF d = b - a;
    const double len = std::hypot(d.x(), d.y());
    if (len > 0) {
        const QPointF u = d / len, n(-u.y(), u.x());
        ArrowHead(p, a, u, n, 4);
        ArrowHead(p, b, -u, n, 4);
    }
    Label(p, (a + b) / 2 + labelOffset, 60, label);
}

// A box in oblique projection: front face from (x, y) with size w x h, receding by (dx, -dy).
void DrawBox(QPainter& p, double x, double y, double w, double h, double dx, double dy, int alpha,
             Qt::PenStyle edges) {
    auto c = [alpha](QColor col) {
        col.setAlpha(alpha);
        return col;
    };
    p.setPen(QPen(kInk, 1, edges));
    QPolygonF top, side;
    top << QPointF(x, y) << QPointF(x + dx, y - dy) << QPointF(x + w + dx, y - dy) << QPointF(x + w, y);
    side << QPointF(x + w, y) << QPointF(x + w + dx, y - dy) << QPointF(x + w + dx, y + h - dy)
         << QPointF(x + w, y + h);
    p.setBrush(c(kTop));
    p.drawPolygon(top);
    p.setBrush(c(kSide));
    p.drawPolygon(side);
    p.setBrush(c(kFront));
    p.drawRect(QRectF(x, y, w, h));
}

void PaintBox(QPainter& p, bool hollow) {
    const double x = 18, y = 42, w = 64, h = 64, dx = 24, dy = 24;
    if (hollow) {
        // The cavity first, dashed, then the outer walls over it as if of glass. The cavity is
        // the outer box moved in by the same wall on every axis, receding included.
        const double i = 12, k = dx / w;
        DrawBox(p, x + i + i * k, y + i - i * k, w - 2 * i, h - 2 * i, (w - 2 * i) * k, (h - 2 * i) * k, 255,
                Qt::DashLine);
        DrawBox(p, x, y, w, h, dx, dy, 110, Qt::SolidLine);
    } else {
        DrawBox(p, x, y, w, h, dx, dy, 255, Qt::SolidLine);
    }
    Dimension(p, {x, y + h + 7}, {x + w, y + h + 7}, "X", {0, 8});
    Dimension(p, {x - 7, y}, {x - 7, y + h}, "Y", {-7, 0});
    Dimension(p, {x + w + 6, y + h + 4}, {x + w + dx + 6, y + h - dy + 4}, "Z", {8, 5});
}

// An axis from the centre out past the shape, one arrow head, its letter beyond the tip.
void Axis(QPainter& p, QPointF from, QPointF to, const QString& label, QPointF labelOffset) {
    p.setPen(QPen(kMark, 1));
    p.drawLine(from, to);
    const QPointF d = to - from;
    const double len = std::hypot(d.x(), d.y());
    if (len > 0) {
        const QPointF u = d / len, n(-u.y(), u.x());
        ArrowHead(p, to, -u, n, 5);
    }
    Label(p, to + labelOffset, 16, label);
}

void PaintSpheroid(QPainter& p, bool hollow) {
    const QPointF c(60, 68);
    const double r = 42;
    QRadialGradient shade(c - QPointF(14, 14), r * 1.6);
    shade.setColorAt(0, kTop);
    shade.setColorAt(1, kSide);
    QPainterPath shape;
    shape.addEllipse(c, r, r);
    if (hollow)
        shape.addEllipse(c, r - 15, r - 15); // odd-even fill leaves a ring
    p.setPen(QPen(kInk, 1));
    p.setBrush(shade);
    p.drawPath(shape);
    p.setBrush(Qt::NoBrush);
    // The equator, seen from a little above, to show that Z recedes.
    p.setPen(QPen(kInk, 1, Qt::DotLine));
    p.drawEllipse(c, r, r * 0.3);
    // X across, Y up to the pole, Z towards the viewer.
    Axis(p, c, c + QPointF(r + 14, 0), "X", {2, -9});
    Axis(p, c, c - QPointF(0, r + 14), "Y", {9, 2});
    Axis(p, c, c + QPointF(-(r + 4) * 0.75, (r + 4) * 0.75), "Z", {-2, 9});
}

void PaintCylinder(QPainter& p) {
    // A tapered column leaning right: the top ellipse is smaller and off centre.
    const QPointF top(82, 30), bottom(58, 100);
    const double trx = 18, try_ = 6, brx = 32, bry = 10;
    QPainterPath body;
    body.moveTo(top.x() - trx, top.y());
    body.lineTo(bottom.x() - brx, bottom.y());
    body.arcTo(QRectF(bottom.x() - brx, bottom.y() - bry, 2 * brx, 2 * bry), 180, 180);
    body.lineTo(top.x() + trx, top.y());
    body.arcTo(QRectF(top.x() - trx, top.y() - try_, 2 * trx, 2 * try_), 0, -180);
    QLinearGradient shade(bottom.x() - brx, 0, bottom.x() + brx + 20, 0);
    shade.setColorAt(0, kSide);
    shade.setColorAt(0.4, kTop);
    shade.setColorAt(1, kSide);
    p.setPen(QPen(kInk, 1));
    p.setBrush(shade);
    p.drawPath(body);
    p.setBrush(kTop);
    p.drawEllipse(top, trx, try_);
    // The far half of the bottom ellipse, hidden behind the column.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kInk, 1, Qt::DashLine));
    p.drawArc(QRectF(bottom.x() - brx, bottom.y() - bry, 2 * brx, 2 * bry), 0, 180 * 16);
    p.setPen(QPen(kMark, 1, Qt::DotLine));
    p.drawLine(QPointF(bottom.x(), bottom.y()), QPointF(bottom.x(), top.y() - 8));
    p.drawLine(QPointF(bottom.x(), bottom.y()), QPointF(bottom.x() + brx, bottom.y()));

    Dimension(p, {bottom.x(), top.y() - 12}, {top.x(), top.y() - 12}, "X Offset", {-4, -9});
    Dimension(p, {bottom.x() - brx, bottom.y() + bry + 6}, {bottom.x() + brx, bottom.y() + bry + 6}, "X",
              {0, 8});
    Dimension(p, {bottom.x() + brx + 8, bottom.y() - bry}, {bottom.x() + brx + 8, bottom.y() + bry}, "Z",
              {8, 0});
    Dimension(p, {12, top.y()}, {12, bottom.y()}, "Y", {-6, 0});
}

} // namespace

CPrimitivePictureWidget::CPrimitivePictureWidget(PrimitivePicture picture, QWidget* parent)
    : QFrame(parent), picture_(picture) {
    setObjectName(QStringLiteral("picture"));
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(1);
    setFixedSize(kSize + 2 * frameWidth(), kSize + 2 * frameWidth());
}

void CPrimitivePictureWidget::SetPicture(PrimitivePicture picture) {
    if (picture == picture_)
        return;
    picture_ = picture;
    update();
}

void CPrimitivePictureWidget::paintEvent(QPaintEvent* event) {
    {
        QPainter p(this);
        p.fillRect(contentsRect(), Qt::white);
        p.setRenderHint(QPainter::Antialiasing);
        p.translate(contentsRect().topLeft());
        p.setClipRect(QRect(0, 0, kSize, kSize));
        QFont f = font();
        f.setPixelSize(10);
        p.setFont(f);
        switch (picture_) {
        case PrimitivePicture::SolidBox:
            PaintBox(p, false);
            break;
        case PrimitivePicture::HollowBox:
            PaintBox(p, true);
            break;
        case PrimitivePicture::SolidSpheroid:
            PaintSpheroid(p, false);
            break;
        case PrimitivePicture::HollowSpheroid:
            PaintSpheroid(p, true);
            break;
        case PrimitivePicture::Cylinder:
            PaintCylinder(p);
            break;
        }
    }
    QFrame::paintEvent(event); // the sunken frame over the picture's edge
}

} // namespace keldo
