// SPDX-License-Identifier: GPL-2.0-or-later
#include "document/ui/ColourButton.h"

#include <QColorDialog>
#include <QPainter>

namespace keldo {

// Paints itself as a flat block of its stored colour and lets a click replace that colour. Choose
// asks the chooser, stores an answer through setColour, repaints and only then emits
// colourChanged; setColour alone emits nothing.
CColourButton::CColourButton(QWidget* parent) : QPushButton(QStringLiteral("Button1"), parent) {
    setAutoDefault(false);
    chooser = [this](Colour initial) -> std::optional<Colour> {
        const QColor c = QColorDialog::getColor(QColor(RedOf(initial), GreenOf(initial), BlueOf(initial)),
                                                this, tr("Colour"));
        if (!c.isValid())
            return std::nullopt;
        return MakeColour(c.red(), c.green(), c.blue());
    };
    connect(this, &QPushButton::clicked, this, &CColourButton::Choose);
}

void CColourButton::setColour(Colour colour) {
    colour_ = colour;
    update();
}

void CColourButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(RedOf(colour_), GreenOf(colour_), BlueOf(colour_)));
    if (hasFocus()) {
        // Black, unless the colour is so dark that black would not show.
        const int light = RedOf(colour_) * 3 + GreenOf(colour_) * 6 + BlueOf(colour_);
        // The weighted sum runs from 0 to 2550: pure blue gives 255 and a white outline, pure
        // green 1530 and a black one.
        p.setPen(QPen(light < 400 ? Qt::white : Qt::black, 1));
        p.setBrush(Qt::NoBrush);
        // A one-pixel outline extends one pixel past the rectangle's size, hence the smaller
        // rectangle.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void CColourButton::Choose() {
    if (!chooser)
        return;
    if (std::optional<Colour> c = chooser(0)) {
        setColour(*c);
        // Paints at once, so the new colour shows before any slot runs.
        repaint();
        emit colourChanged(*c);
    }
}

} // namespace keldo
