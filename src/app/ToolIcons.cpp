// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/ToolIcons.h"

#include "app/CommandTable.h"
#include "app/FaceCommandIds.h"
#include "document/CommandIds.h"
#include "qtgui/AppIcon.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace keldo {

namespace {

// Paints small command pictures with plain painter calls and hands them out as icons. ToolIcon
// makes a clear pixmap of kW by kH and lets Draw choose the picture by command id; Draw uses the
// helpers for shapes that recur and paints the rest in place. The coordinates are pixels of that
// small grid, x from 0 to 15 and y from 0 to 14. Pen, brush and font stay on the painter between
// calls, so later shapes inherit them. The pixmaps need a running GUI application.
constexpr int kW = 16;
constexpr int kH = 15;

void Letter(QPainter& p, const QString& text, const QColor& colour, int pixelSize = 11) {
    QFont f("Sans Serif");
    f.setPixelSize(pixelSize);
    f.setBold(true);
    p.setFont(f);
    p.setPen(colour);
    p.drawText(QRect(0, 0, kW, kH), Qt::AlignCenter, text);
}

// The sheet spans x to x + 9 and y to y + 11, with its top right corner cut off. Placed at (6, 3)
// it ends at (15, 14), the last pixel of the picture, so it cannot go further right or down.
void Page(QPainter& p, int x, int y) {
    p.setPen(Qt::black);
    p.setBrush(Qt::white);
    p.drawPolygon(QPolygon(
        {QPoint(x, y), QPoint(x + 6, y), QPoint(x + 9, y + 3), QPoint(x + 9, y + 11), QPoint(x, y + 11)}));
}

// A one-pixel outline makes drawRect reach one pixel past its size: the front covers x 2 to 10 and
// y 5 to 13. The lighter top and darker side start from those same corners, so the faces share
// their edges.
void Cube(QPainter& p, const QColor& c) {
    p.setPen(Qt::black);
    p.setBrush(c);
    p.drawRect(2, 5, 8, 8);
    p.setBrush(c.lighter(130));
    p.drawPolygon(QPolygon({QPoint(2, 5), QPoint(6, 1), QPoint(14, 1), QPoint(10, 5)}));
    p.setBrush(c.darker(130));
    p.drawPolygon(QPolygon({QPoint(10, 5), QPoint(14, 1), QPoint(14, 9), QPoint(10, 13)}));
}

// Uses whatever pen the caller has set. From (7, 7) to (7, 1) the direction d is (0, -1) and n is
// (1, 0), so the head's two strokes run from the tip back to (9, 4) and (5, 4).
void Arrow(QPainter& p, QPoint from, QPoint to) {
    p.drawLine(from, to);
    // Dividing by the length gives a direction of length one, so the head keeps its size on long
    // and short arrows. The lower bound of 1 prevents a division by zero when both points are the
    // same.
    const QPointF d =
        QPointF(to - from) / std::max(1.0, std::hypot(double(to.x() - from.x()), double(to.y() - from.y())));
    const QPointF n(-d.y(), d.x());
    const QPointF tip(to);
    p.drawLine(tip, tip - 3 * d + 2 * n);
    p.drawLine(tip, tip - 3 * d - 2 * n);
}

// Each case sets the pen, and the brush where it fills, before drawing, and returns by itself. An
// id without a case gets a grey question mark, so a new command still shows something until it has
// its own picture.
void Draw(QPainter& p, int id) {
    using namespace cmd;
    const QColor blue(30, 60, 170), red(190, 30, 30), green(20, 130, 40), grey(90, 90, 90);
    switch (id) {
    case kFileNew:
        Page(p, 3, 1);
        return;
    case kFileOpen:
        p.setPen(Qt::black);
        p.setBrush(QColor(230, 190, 60));
        p.drawRect(1, 4, 12, 9);
        p.drawPolygon(QPolygon({QPoint(3, 7), QPoint(15, 7), QPoint(13, 13), QPoint(1, 13)}));
        return;
    case kFileSave:
        p.setPen(Qt::black);
        p.setBrush(blue);
        p.drawRect(1, 1, 13, 12);
        p.setBrush(Qt::white);
        p.drawRect(4, 1, 7, 4);
        p.drawRect(3, 8, 9, 5);
        return;
    case kCut:
        p.setPen(QPen(Qt::black, 1));
        p.drawLine(4, 1, 10, 9);
        p.drawLine(11, 1, 5, 9);
        p.drawEllipse(2, 9, 4, 4);
        p.drawEllipse(9, 9, 4, 4);
        return;
    case kCopy:
        Page(p, 1, 0);
        // The second sheet is filled white and drawn later, so it hides the part of the first that
        // it overlaps.
        Page(p, 6, 3);
        return;
    case kPaste:
        p.setPen(Qt::black);
        p.setBrush(QColor(160, 110, 50));
        p.drawRect(2, 2, 10, 12);
        Page(p, 6, 3);
        return;
    case kQuickBsp:
        Letter(p, "Q", green);
        return;
    case kAppAbout:
        Letter(p, "?", blue, 13);
        return;
    case kContextHelp:
        p.setPen(Qt::black);
        Arrow(p, QPoint(8, 10), QPoint(2, 2));
        p.setPen(blue);
        p.drawText(QRect(7, 2, 9, 13), Qt::AlignCenter, "?");
        return;
    case kAxisX:
        Letter(p, "X", red);
        return;
    case kAxisY:
        Letter(p, "Y", green);
        return;
    case kAxisZ:
        Letter(p, "Z", blue);
        return;
    case kUseGrid:
    case kGridSettings:
        p.setPen(grey);
        // Lines fall at 1, 5, 9 and 13, the next value of 17 ending the loop. The red dot at (9,
        // 9) below therefore sits on a crossing.
        for (int i = 1; i < 16; i += 4) {
            p.drawLine(i, 1, i, 13);
            p.drawLine(1, i, 13, i);
        }
        if (id == kUseGrid) {
            p.setPen(QPen(red, 2));
            p.drawPoint(9, 9);
        } else {
            p.setPen(Qt::black);
            p.drawText(QRect(6, 4, 10, 11), Qt::AlignCenter, "S");
        }
        return;
    case kModeEntity:
        p.setPen(Qt::black);
        p.setBrush(QColor(220, 120, 20));
        p.drawRect(4, 4, 7, 7);
        Arrow(p, QPoint(8, 8), QPoint(14, 2));
        return;
    case kCopyEntity:
        p.setPen(Qt::black);
        p.setBrush(QColor(220, 120, 20));
        p.drawRect(1, 1, 7, 7);
        p.drawRect(7, 6, 7, 7);
        return;
    case kEntityEditor:
        p.setPen(Qt::black);
        p.setBrush(Qt::white);
        p.drawRect(1, 1, 13, 12);
        p.setPen(QColor(220, 120, 20));
        // Rules at 4, 7 and 10; stopping before 13 keeps them off the frame's bottom edge.
        for (int y = 4; y < 13; y += 3)
            p.drawLine(3, y, 12, y);
        return;
    case kShowEntities:
        p.setPen(Qt::black);
        p.setBrush(Qt::white);
        p.drawEllipse(1, 3, 13, 8);
        p.setBrush(QColor(220, 120, 20));
        p.drawEllipse(5, 5, 4, 4);
        return;
    case kPlaceLight:
        p.setPen(Qt::black);
        p.setBrush(QColor(250, 230, 60));
        p.drawEllipse(3, 1, 9, 9);
        p.setBrush(grey);
        p.drawRect(5, 10, 5, 3);
        return;
    case kShowAll:
        Letter(p, "A", Qt::black);
        return;
    case kShowVisibleGroups:
        Letter(p, "V", Qt::black);
        return;
    case kShowCurrentGroup:
        Letter(p, "C", Qt::black);
        return;
    case kModeCamera:
        p.setPen(Qt::black);
        p.setBrush(grey);
        p.drawRect(1, 4, 10, 8);
        p.drawPolygon(QPolygon({QPoint(11, 7), QPoint(15, 4), QPoint(15, 12), QPoint(11, 9)}));
        p.setBrush(Qt::white);
        p.drawEllipse(4, 6, 4, 4);
        return;
    case kModeMoveRotate:
        p.setPen(QPen(red, 1));
        Arrow(p, QPoint(7, 7), QPoint(7, 1));
        Arrow(p, QPoint(7, 7), QPoint(7, 13));
        Arrow(p, QPoint(7, 7), QPoint(1, 7));
        Arrow(p, QPoint(7, 7), QPoint(14, 7));
        return;
    case kModeScale:
        p.setPen(Qt::black);
        // Without a fill the large red frame leaves the small black square inside it visible.
        p.setBrush(Qt::NoBrush);
        p.drawRect(1, 6, 7, 7);
        p.setPen(red);
        p.drawRect(1, 1, 13, 12);
        Arrow(p, QPoint(6, 8), QPoint(13, 2));
        return;
    case kModeShear:
        p.setPen(Qt::black);
        p.setBrush(QColor(120, 160, 230));
        p.drawPolygon(QPolygon({QPoint(5, 2), QPoint(15, 2), QPoint(10, 13), QPoint(0, 13)}));
        return;
    case kRotate90: {
        p.setPen(QPen(red, 1));
        p.setBrush(Qt::NoBrush);
        // Angles are in sixteenths of a degree, counted anticlockwise from three o'clock. 270 * 16
        // leaves the lower right quarter open, and the arrow's head sits by the arc's start on the
        // right.
        p.drawArc(2, 2, 11, 11, 0, 270 * 16);
        Arrow(p, QPoint(13, 10), QPoint(13, 6));
        return;
    }
    case kGroupMovementMode:
        Letter(p, "G", blue);
        return;
    case kTextureLock: // a padlock
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(Qt::NoBrush);
        // The upper half of an ellipse centred at y = 6 ends at (4, 6) and (12, 6). The two short
        // lines carry those ends down to the body's top edge at 7.
        p.drawArc(4, 1, 8, 10, 0, 180 * 16);
        p.drawLine(4, 6, 4, 7);
        p.drawLine(12, 6, 12, 7);
        p.setBrush(QColor(200, 160, 40));
        p.drawRect(2, 7, 12, 7);
        return;
    case kSelectBrush:
        p.setPen(Qt::black);
        p.setBrush(Qt::white);
        p.drawPolygon(QPolygon({QPoint(3, 1), QPoint(12, 9), QPoint(8, 9), QPoint(10, 14), QPoint(8, 14),
                                QPoint(6, 10), QPoint(3, 12)}));
        return;
    case kAttributes:
        Letter(p, "A", red);
        return;
    case kResetBrush:
        Letter(p, "R", red);
        return;
    case kShowBrush:
        Cube(p, QColor(200, 60, 60));
        return;
    case kAddBrush:
        Letter(p, "+", green, 15);
        return;
    case kSubtractBrush:
        Letter(p, "-", red, 17);
        return;
    case kCube:
        Cube(p, QColor(150, 150, 200));
        return;
    case kSpheroid: {
        // The bright centre at (5, 5) lies up and left of the ball's middle, which makes it look
        // lit from there. Past the radius of 8 the last colour goes on.
        QRadialGradient g(5, 5, 8);
        g.setColorAt(0, Qt::white);
        g.setColorAt(1, QColor(80, 80, 180));
        p.setPen(Qt::black);
        p.setBrush(g);
        p.drawEllipse(1, 1, 13, 13);
        return;
    }
    case kCylinder:
        p.setPen(Qt::black);
        p.setBrush(QColor(150, 150, 200));
        p.drawRect(2, 3, 11, 9);
        // The order matters: this ellipse covers the rectangle's straight bottom edge, and the
        // lighter one after it covers the top edge, leaving rounded ends.
        p.drawEllipse(2, 10, 11, 4);
        p.setBrush(QColor(200, 200, 240));
        p.drawEllipse(2, 1, 11, 4);
        return;
    case kStaircase:
        p.setPen(Qt::black);
        p.setBrush(QColor(150, 150, 200));
        p.drawPolygon(QPolygon({QPoint(1, 13), QPoint(1, 10), QPoint(5, 10), QPoint(5, 6), QPoint(9, 6),
                                QPoint(9, 2), QPoint(14, 2), QPoint(14, 13)}));
        return;
    case kModeSelectBox:
        p.setPen(QPen(Qt::black, 1, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(1, 1, 13, 12);
        return;
    case kAddSelectedToGroup:
        // Two characters need a smaller size than the default 11 to fit the width.
        Letter(p, "G+", green, 9);
        return;
    case kRemoveSelectedFromGroup:
        Letter(p, "G-", red, 9);
        return;
    case kCreateGroup:
        Letter(p, "G*", blue, 9);
        return;
    case kGroupEditor:
        Letter(p, "GA", Qt::black, 8);
        return;
    default:
        Letter(p, "?", grey);
        return;
    }
}

} // namespace

QIcon ToolIcon(int commandId) {
    QPixmap pixmap(kW, kH);
    // A new pixmap's contents are undefined, so it is cleared before anything is drawn.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing, false);
    Draw(p, commandId);
    // Painting must end before the pixmap is handed to the icon, because a pixmap should not be
    // copied while a painter is active on it.
    p.end();
    return QIcon(pixmap);
}

QIcon ApplicationIcon() {
    QIcon icon;
    // With a picture drawn for each size, QIcon can pick a close match rather than scale a single
    // one.
    for (int size : IconSizes())
        icon.addPixmap(QPixmap::fromImage(DrawAppIcon(size)));
    return icon;
}

} // namespace keldo
