#pragma once

#include <QRect>

class QGroupBox;
class QLabel;
class QWidget;

namespace keldo {

// Places a dialog's controls at positions given in dialog units: a quarter of the average
// character width across, an eighth of the line height down, so the arrangement follows the
// dialog's font. A margin keeps controls that start at 0 off the window's edge.
class DialogUnits {
public:
    explicit DialogUnits(const QWidget* dialog);

    QRect Rect(int x, int y, int width, int height) const;
    // The dialog's size for a client area of width x height units.
    QSize Size(int width, int height) const;
    void Place(QWidget* control, int x, int y, int width, int height) const;
    // A frame whose line runs through the middle of its title at the top of the rectangle, as
    // the units assume, where Qt draws the line under the title.
    void PlaceFrame(QGroupBox* frame, int x, int y, int width, int height) const;
    // A text, widened (towards the left when right-aligned) when the font needs more room.
    void PlaceLabel(QLabel* label, int x, int y, int width, int height, bool rightAligned = false) const;

private:
    int baseX_;
    int baseY_;
    int marginX_;
    int marginY_;
};

} // namespace keldo
