// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "platform/Colour.h"

#include <QPushButton>

#include <functional>
#include <optional>

namespace keldo {

// A button that shows a colour: filled with it, outlined while it has the focus. A click opens
// the colour chooser, starting from black; the chosen colour becomes the button's. A cancelled
// chooser keeps the colour the button had.
class CColourButton : public QPushButton {
    Q_OBJECT
public:
    explicit CColourButton(QWidget* parent = nullptr);

    Colour colour() const { return colour_; }
    void setColour(Colour colour);

    // The chooser a click opens (nothing for a cancelled one); QColorDialog unless replaced.
    std::function<std::optional<Colour>(Colour initial)> chooser;

signals:
    void colourChanged(keldo::Colour colour);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Choose();

    Colour colour_ = 0xFF00FF;
};

} // namespace keldo
