// SPDX-License-Identifier: GPL-2.0-or-later
#include "document/ui/DialogUnits.h"

#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QWidget>

#include <algorithm>

namespace keldo {

// Turns dialog units into pixels from the font of the dialog given to the constructor. The sizes
// are measured once, so the font must be set before this object is made. Rect does the conversion,
// and the Place methods build on it.
DialogUnits::DialogUnits(const QWidget* dialog) {
    const QFontMetrics fm(dialog->font());
    const int letters =
        fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // Average letter width, rounded: 52 letters over 338 pixels give 13, then 14 / 2 = 7.
    baseX_ = (letters / 26 + 1) / 2;
    baseY_ = fm.height();
    margin_ = baseX_;
}

// Multiplies before dividing to lose less: with a base width of 7, 3 units are 21 / 4 = 5 pixels,
// not 3 * (7 / 4) = 3.
QRect DialogUnits::Rect(int x, int y, int width, int height) const {
    return {margin_ + x * baseX_ / 4, margin_ + y * baseY_ / 8, width * baseX_ / 4, height * baseY_ / 8};
}

QSize DialogUnits::Size(int width, int height) const {
    return {2 * margin_ + width * baseX_ / 4, 2 * margin_ + height * baseY_ / 8};
}

void DialogUnits::Place(QWidget* control, int x, int y, int width, int height) const {
    control->setGeometry(Rect(x, y, width, height));
}

void DialogUnits::PlaceFrame(QGroupBox* frame, int x, int y, int width, int height) const {
    frame->setGeometry(Rect(x, y, width, height).adjusted(0, -baseY_ / 4, 0, 0));
}

void DialogUnits::PlaceLabel(QLabel* label, int x, int y, int width, int height, bool rightAligned) const {
    QRect r = Rect(x, y, width, height);
    const QSize need = label->sizeHint();
    if (need.width() > r.width()) {
        if (rightAligned)
            r.setLeft(r.right() - need.width() + 1);
        else
            r.setWidth(need.width());
    }
    r.setHeight(std::max(r.height(), need.height()));
    label->setAlignment((rightAligned ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop);
    label->setGeometry(r);
}

} // namespace keldo
