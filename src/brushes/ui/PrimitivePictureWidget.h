// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "brushes/PrimitiveDialogs.h"

#include <QFrame>

namespace keldo {

// The 128 x 128 picture beside a primitive dialog's fields, drawn here rather than loaded, so it
// follows the dialog's choice at once.
class CPrimitivePictureWidget : public QFrame {
    Q_OBJECT
public:
    static constexpr int kSize = 128;

    explicit CPrimitivePictureWidget(PrimitivePicture picture, QWidget* parent = nullptr);

    PrimitivePicture picture() const { return picture_; }
    void SetPicture(PrimitivePicture picture);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PrimitivePicture picture_;
};

} // namespace keldo
