// SPDX-License-Identifier: GPL-2.0-or-later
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
    // A frame, raised a little: Qt draws its line under the title rather than through it, and
    // the controls below its top would otherwise sit on the line.
    void PlaceFrame(QGroupBox* frame, int x, int y, int width, int height) const;
    // A text, widened (towards the left when right-aligned) when the font needs more room.
    void PlaceLabel(QLabel* label, int x, int y, int width, int height, bool rightAligned = false) const;

private:
    int baseX_;
    int baseY_;
    int margin_;
};

} // namespace keldo
