// SPDX-License-Identifier: GPL-2.0-or-later
#include "qtgui/QtDeviceContext.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace keldo {
namespace {

// Draws through QtDeviceContext onto a small black image in memory and then checks single pixels.
// Each test opens the painter and the device context in an inner scope and reads the image only
// after that scope has ended the painting. Reading masks off the top byte, which an RGB32 image
// keeps at 0xFF, so untouched pixels compare as 0 and drawn ones as 0xRRGGBB.
struct Canvas {
    QImage image{40, 30, QImage::Format_RGB32};
    Canvas() { image.fill(Qt::black); }
    QRgb At(int x, int y) const { return image.pixel(x, y) & 0xFFFFFF; }
};

TEST(QtDeviceContext, LinesRectanglesAndOrigin) {
    Canvas c;
    {
        QPainter painter(&c.image);
        QtDeviceContext dc(painter, c.image.size());
        EXPECT_EQ(dc.ClientSize(), (Size{40, 30}));
        const Pen first = dc.SelectPen({kRed, 1});
        // SelectPen hands back the pen it replaces, so this shows that the red pen really was in
        // force.
        EXPECT_EQ(dc.SelectPen({0x00FF00, 1}), (Pen{kRed, 1}));
        dc.RestorePen(first);
        dc.SelectPen({kBlue, 1});
        dc.MoveTo(2, 5);
        dc.LineTo(20, 5);
        // Right and bottom are exclusive: the pixel (33, 23) is expected red and (34, 24) still
        // black.
        dc.FillRect({30, 20, 34, 24}, kRed);
        // Relative to a moved origin, as the grid draws.
        const Point old = dc.SetViewportOrigin({20, 15});
        EXPECT_EQ(old, (Point{0, 0}));
        dc.SelectPen({kWhite, 1});
        // With the origin at (20, 15) this is the pixel (20, 0), and the line runs down column 20.
        dc.MoveTo(0, -15);
        dc.LineTo(0, 14);
        EXPECT_TRUE(dc.PtVisible(-20, -15));
        // 20 + 20 is 40, one past the last column, 39.
        EXPECT_FALSE(dc.PtVisible(20, 0));
        dc.SetViewportOrigin(old);
        dc.FrameRect({2, 20, 8, 26}, 0x00FF00);
    }
    EXPECT_EQ(c.At(10, 5), 0x0000FFu) << "blue in QRgb";
    EXPECT_EQ(c.At(10, 6), 0u);
    EXPECT_EQ(c.At(30, 20), 0xFF0000u) << "red in QRgb";
    EXPECT_EQ(c.At(33, 23), 0xFF0000u);
    EXPECT_EQ(c.At(34, 24), 0u);
    EXPECT_EQ(c.At(20, 3), 0xFFFFFFu);
    EXPECT_EQ(c.At(2, 20), 0x00FF00u);
    EXPECT_EQ(c.At(7, 25), 0x00FF00u);
    EXPECT_EQ(c.At(4, 22), 0u) << "a frame, not a fill";
}

TEST(QtDeviceContext, IndexedImageAndDragFrame) {
    Canvas c;
    PaletteEntry table[256] = {};
    table[3] = {10, 20, 30, 0}; // blue, green, red
    std::vector<uint8_t> pixels(8 * 2, 3);
    // The second pixel uses entry 0, which is black, and lands at (6, 6); its neighbour at (5, 6)
    // uses entry 3.
    pixels[1] = 0;
    {
        QPainter painter(&c.image);
        QtDeviceContext dc(painter, c.image.size());
        dc.CopyIndexedImage(pixels.data(), 8, 2, table, 5, 6);
        const Rect frame{10, 10, 20, 20};
        dc.DrawDragRect(frame, nullptr, 2);
        dc.DrawDragRect(frame, &frame, 2); // erases the old frame and draws it again
        // Passing the old frame as previous removes it, so only the new one in the corner should
        // remain.
        dc.DrawDragRect({0, 0, 1, 1}, &frame, 2);
    }
    EXPECT_EQ(c.At(5, 6), qRgb(30, 20, 10) & 0xFFFFFFu);
    EXPECT_EQ(c.At(6, 6), 0u);
    EXPECT_EQ(c.At(10, 10), 0u) << "the drag frame was erased";
    EXPECT_EQ(c.At(19, 15), 0u);
    EXPECT_NE(c.At(0, 0), 0u);
}

TEST(QtDeviceContext, LabelsAndDashedPens) {
    // Text needs the fonts of a GUI application.
    int argc = 1;
    char name[] = "test";
    char* argv[] = {name, nullptr};
    // QGuiApplication keeps references to argc and argv, so both are declared before it and
    // outlive it.
    QGuiApplication app(argc, argv);
    Canvas c;
    Size size;
    {
        QPainter painter(&c.image);
        QtDeviceContext dc(painter, c.image.size());
        size = dc.LabelSize("88");
        dc.SetViewportOrigin({10, 5});
        dc.DrawLabel(0, 0, "88", kRed);
        dc.SetViewportOrigin({0, 0});
        dc.SelectPen({kWhite, 1, true});
        dc.MoveTo(0, 28);
        dc.LineTo(39, 28);
    }
    EXPECT_GT(size.width, 4);
    EXPECT_GT(size.height, 6);
    // The label's pixels lie inside its size at the origin-shifted place.
    int inside = 0, outside = 0;
    // Stops at row 25, so the dashed line in row 28 is not counted as part of the label.
    for (int y = 0; y < 26; ++y)
        for (int x = 0; x < 40; ++x)
            if (c.At(x, y) != 0)
                (x >= 10 && x < 10 + size.width && y >= 5 && y < 5 + size.height ? inside : outside) += 1;
    EXPECT_GT(inside, 4);
    EXPECT_EQ(outside, 0);
    // A dashed line leaves gaps.
    int lit = 0;
    for (int x = 0; x < 40; ++x)
        lit += c.At(x, 28) == 0xFFFFFFu;
    // The lower bound shows that a line was drawn at all, the upper one that it was not solid.
    EXPECT_GT(lit, 5);
    EXPECT_LT(lit, 38);
}

} // namespace
} // namespace keldo
