#include "document/ui/DialogUnits.h"

#include <QFontMetrics>
#include <QWidget>

namespace keldo {

DialogUnits::DialogUnits(const QWidget* dialog) {
    const QFontMetrics fm(dialog->font());
    const int letters =
        fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    baseX_ = (letters / 26 + 1) / 2;
    baseY_ = fm.height();
    margin_ = baseX_;
}

QRect DialogUnits::Rect(int x, int y, int width, int height) const {
    return {margin_ + x * baseX_ / 4, margin_ + y * baseY_ / 8, width * baseX_ / 4, height * baseY_ / 8};
}

QSize DialogUnits::Size(int width, int height) const {
    return {2 * margin_ + width * baseX_ / 4, 2 * margin_ + height * baseY_ / 8};
}

void DialogUnits::Place(QWidget* control, int x, int y, int width, int height) const {
    control->setGeometry(Rect(x, y, width, height));
}

} // namespace keldo
