#include "document/ui/DialogUnits.h"

#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QWidget>

#include <algorithm>

namespace keldo {

DialogUnits::DialogUnits(const QWidget* dialog) {
    const QFontMetrics fm(dialog->font());
    const int letters =
        fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    baseX_ = (letters / 26 + 1) / 2;
    baseY_ = fm.height();
    marginX_ = baseX_;
    marginY_ = baseY_; // room for the titles of frames at the top
}

QRect DialogUnits::Rect(int x, int y, int width, int height) const {
    return {marginX_ + x * baseX_ / 4, marginY_ + y * baseY_ / 8, width * baseX_ / 4, height * baseY_ / 8};
}

QSize DialogUnits::Size(int width, int height) const {
    return {2 * marginX_ + width * baseX_ / 4, 2 * marginY_ + height * baseY_ / 8};
}

void DialogUnits::Place(QWidget* control, int x, int y, int width, int height) const {
    control->setGeometry(Rect(x, y, width, height));
}

void DialogUnits::PlaceFrame(QGroupBox* frame, int x, int y, int width, int height) const {
    frame->setGeometry(Rect(x, y, width, height).adjusted(0, -baseY_ / 2, 0, 0));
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
