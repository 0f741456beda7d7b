#pragma once

#include <QRect>

class QWidget;

namespace keldo {

// Places a dialog's controls at positions given in dialog units: a quarter of the average
// character width across, an eighth of the line height down, so the arrangement follows the
// dialog's font. A small margin keeps controls that start at 0 off the window's edge.
class DialogUnits {
public:
    explicit DialogUnits(const QWidget* dialog);

    QRect Rect(int x, int y, int width, int height) const;
    // The dialog's size for a client area of width x height units.
    QSize Size(int width, int height) const;
    void Place(QWidget* control, int x, int y, int width, int height) const;

private:
    int baseX_;
    int baseY_;
    int margin_;
};

} // namespace keldo
