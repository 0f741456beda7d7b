// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "geometry/Polygon.h"

#include <QDialog>
#include <array>
#include <optional>
#include <vector>

class QDoubleSpinBox;
class QLabel;
class QPushButton;

namespace keldo {

class CKELDODoc;

// Brush > Face Alignment: the picked faces' offsets, rotation and scales (those of the first
// shown, all of them set by Apply), the form and the Valve 220 axes, and the buttons that reset
// the alignment, fit the texture N times across and down the face, and align it to the face's
// edges or centre. Each button is one undoable step on every picked face, shown at once.
class CFaceAlignmentDialog : public QDialog {
    Q_OBJECT
public:
    explicit CFaceAlignmentDialog(CKELDODoc& doc, QWidget* parent = nullptr);

    // Shows the first picked face's values again (after a pick or an undo).
    void Refresh();
    // The same when the pick or the first face's texture changed since last shown: a redraw
    // of the level does not undo what is being typed.
    void RefreshIfChanged();
    // The fields' values onto every picked face.
    void Apply();
    void Fit();
    void Align(int edge); // an AlignEdge
    void Reset();

private:
    QDoubleSpinBox* Number(const char* name, double low, double high, int decimals);

    CKELDODoc& doc_;
    QLabel* summary_;
    QLabel* axes_;
    QDoubleSpinBox* xOffset_;
    QDoubleSpinBox* yOffset_;
    QDoubleSpinBox* rotation_;
    QDoubleSpinBox* xScale_;
    QDoubleSpinBox* yScale_;
    QDoubleSpinBox* timesS_;
    QDoubleSpinBox* timesT_;
    QList<QWidget*> editors_; // enabled only while faces are picked
    std::array<double, 5> shown_{};
    std::vector<std::pair<int, int>> shownPick_;
    std::optional<FaceTexture> shownFace_;
};

} // namespace keldo
