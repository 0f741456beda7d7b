// SPDX-License-Identifier: GPL-2.0-or-later
#include "document/ui/FaceAlignmentDialog.h"

#include "document/Document.h"
#include "textures/FaceAlignment.h"

#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <array>
#include <optional>

namespace keldo {

namespace {

// Shows the texture alignment of the first picked face and applies changes to the picked faces
// through the document. Refresh copies the document's state into the boxes and remembers what it
// showed; Apply compares the boxes with that memory to find what was edited. Fit, Align and Reset
// hand the work to the document and then call Refresh, so the boxes show the outcome.
// RefreshIfChanged is the cheaper entry for changes made elsewhere.
QString VectorText(const Vector3& v) {
    return QString("(%1, %2, %3)").arg(v.x, 0, 'g', 6).arg(v.y, 0, 'g', 6).arg(v.z, 0, 'g', 6);
}

} // namespace

// Each box made here also joins editors_, which Refresh enables or disables as a whole; a box made
// in another way would have to be added by hand.
QDoubleSpinBox* CFaceAlignmentDialog::Number(const char* name, double low, double high, int decimals) {
    auto* box = new QDoubleSpinBox(this);
    box->setObjectName(name);
    box->setRange(low, high);
    box->setDecimals(decimals);
    box->setKeyboardTracking(false);
    box->setMinimumWidth(110);
    editors_ << box;
    return box;
}

CFaceAlignmentDialog::CFaceAlignmentDialog(CKELDODoc& doc, QWidget* parent) : QDialog(parent), doc_(doc) {
    setWindowTitle(tr("Face Alignment"));
    setObjectName("FaceAlignment");
    summary_ = new QLabel(this);
    summary_->setObjectName("summary");
    axes_ = new QLabel(this);
    axes_->setObjectName("axes");
    axes_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    xOffset_ = Number("xOffset", -1e6, 1e6, 4);
    yOffset_ = Number("yOffset", -1e6, 1e6, 4);
    rotation_ = Number("rotation", -360, 360, 4);
    xScale_ = Number("xScale", -1e4, 1e4, 6);
    yScale_ = Number("yScale", -1e4, 1e4, 6);

    auto* values = new QGroupBox(tr("Alignment"), this);
    auto* form = new QFormLayout(values);
    form->addRow(tr("Offset &X (texels):"), xOffset_);
    form->addRow(tr("Offset &Y (texels):"), yOffset_);
    form->addRow(tr("&Rotation (degrees):"), rotation_);
    form->addRow(tr("Scale X (units per texel):"), xScale_);
    form->addRow(tr("Scale Y (units per texel):"), yScale_);
    form->addRow(tr("Axes:"), axes_);
    auto* apply = new QPushButton(tr("&Apply"), this);
    apply->setObjectName("apply");
    form->addRow(QString(), apply);
    editors_ << apply;
    connect(apply, &QPushButton::clicked, this, &CFaceAlignmentDialog::Apply);

    auto* fitBox = new QGroupBox(tr("Fit and align"), this);
    auto* grid = new QGridLayout(fitBox);
    timesS_ = Number("timesAcross", 0.01, 256, 2);
    timesT_ = Number("timesDown", 0.01, 256, 2);
    // Without this the boxes would start at their minimum, 0.01. Refresh does not touch these two,
    // so the counts stay as typed from one face to the next.
    timesS_->setValue(1);
    timesT_->setValue(1);
    auto* fit = new QPushButton(tr("&Fit"), this);
    fit->setObjectName("fit");
    connect(fit, &QPushButton::clicked, this, &CFaceAlignmentDialog::Fit);
    grid->addWidget(new QLabel(tr("Times across:"), this), 0, 0);
    grid->addWidget(timesS_, 0, 1);
    grid->addWidget(new QLabel(tr("down:"), this), 0, 2);
    grid->addWidget(timesT_, 0, 3);
    grid->addWidget(fit, 0, 4);
    // Each entry becomes a button in row 1, in this order, named "align" plus the text, such as
    // "alignLeft".
    const std::pair<const char*, AlignEdge> edges[] = {{"Left", AlignEdge::Left},     {"Right", AlignEdge::Right},
                                                       {"Top", AlignEdge::Top},       {"Bottom", AlignEdge::Bottom},
                                                       {"Centre", AlignEdge::Centre}};
    int column = 0;
    for (const auto& [text, edge] : edges) {
        auto* button = new QPushButton(tr(text), this);
        button->setObjectName(QString("align") + text);
        // The edge is copied under a new name because a lambda cannot capture a structured binding
        // directly in C++17.
        connect(button, &QPushButton::clicked, this, [this, e = edge] { Align(static_cast<int>(e)); });
        grid->addWidget(button, 1, column++);
        editors_ << button;
    }
    auto* reset = new QPushButton(tr("R&eset"), this);
    reset->setObjectName("reset");
    connect(reset, &QPushButton::clicked, this, &CFaceAlignmentDialog::Reset);
    grid->addWidget(reset, 2, 0);
    editors_ << fit << reset;

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // Close has the reject role, so this is the signal it sends. Nothing is undone by it: applied
    // changes are already in the document.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(summary_);
    layout->addWidget(values);
    layout->addWidget(fitBox);
    layout->addWidget(buttons);
    // Needs all boxes, labels and buttons in place, and sets the first values that Apply compares
    // against.
    Refresh();
}

// Refreshes only when the picked faces, their order or the first face's texture differ from what
// is shown. An unneeded refresh would overwrite numbers typed but not yet applied.
void CFaceAlignmentDialog::RefreshIfChanged() {
    std::vector<std::pair<int, int>> pick;
    for (const auto& p : doc_.pickedFaces)
        pick.emplace_back(p.brushId, p.face);
    if (pick != shownPick_ || doc_.FirstPickedTexture() != shownFace_)
        Refresh();
}

void CFaceAlignmentDialog::Refresh() {
    // Empty when there is no face to show. The controls are then disabled, and the number boxes
    // and shown_ keep their last values.
    const auto face = doc_.FirstPickedTexture();
    shownFace_ = face;
    // Both the pick and the face are remembered before the early return below, so RefreshIfChanged
    // also recognises an unchanged empty pick.
    shownPick_.clear();
    for (const auto& p : doc_.pickedFaces)
        shownPick_.emplace_back(p.brushId, p.face);
    for (QWidget* w : editors_)
        w->setEnabled(face.has_value());
    if (!face) {
        summary_->setText(tr("No face picked: Ctrl+click a face in a perspective view."));
        axes_->setText(QString());
        return;
    }
    const size_t n = doc_.pickedFaces.size();
    summary_->setText(tr("%1 %2, texture %3 (%4 form)%5")
                          .arg(n)
                          .arg(n == 1 ? tr("face") : tr("faces"))
                          .arg(QString::fromStdString(face->name.str()))
                          .arg(face->IsValve() ? tr("Valve 220") : tr("standard"))
                          .arg(n > 1 ? tr("; the first is shown") : QString()));
    // A value outside a box's range is shown at the limit: a rotation of 400 appears as 360. As
    // shown_ is read back from the boxes, it also holds 360, and the face keeps 400 until that box
    // is edited.
    xOffset_->setValue(face->xOffset);
    yOffset_->setValue(face->yOffset);
    rotation_->setValue(face->rotation);
    xScale_->setValue(face->xScale);
    yScale_->setValue(face->yScale);
    // As the boxes show them (rounded to their decimals): Apply changes only what was edited,
    // so the fractions of the others are kept exactly.
    shown_ = {xOffset_->value(), yOffset_->value(), rotation_->value(), xScale_->value(), yScale_->value()};
    axes_->setText(face->IsValve() ? "u " + VectorText(face->uAxis) + "\nv " + VectorText(face->vAxis)
                                   : tr("those of the nearest axial plane"));
}

void CFaceAlignmentDialog::Apply() {
    // The order here must match shown_ and the fields array below, as one index serves all three.
    const std::array<QDoubleSpinBox*, 5> boxes{xOffset_, yOffset_, rotation_, xScale_, yScale_};
    std::array<std::optional<double>, 5> edited;
    // Exact comparison works because both sides come from the same box's value(). If only the
    // rotation goes from 0 to 45, edited[2] alone is set, and each face handed to the callback
    // gets 45 but keeps its own offsets and scales.
    for (size_t i = 0; i < boxes.size(); ++i)
        if (boxes[i]->value() != shown_[i])
            edited[i] = boxes[i]->value();
    doc_.EditPickedFaces("Face Alignment", [&](FaceTexture& f, const CKeldoPoly&, int, int) {
        double* fields[] = {&f.xOffset, &f.yOffset, &f.rotation, &f.xScale, &f.yScale};
        for (size_t i = 0; i < edited.size(); ++i)
            if (edited[i])
                *fields[i] = *edited[i];
    });
    // Also renews shown_, so the values just applied no longer count as edited.
    Refresh();
}

void CFaceAlignmentDialog::Fit() {
    doc_.FitPickedFaces(timesS_->value(), timesT_->value());
    Refresh();
}

// Takes the AlignEdge as an int, the form in which the document's method is called.
void CFaceAlignmentDialog::Align(int edge) {
    doc_.AlignPickedFaces(edge);
    Refresh();
}

void CFaceAlignmentDialog::Reset() {
    doc_.ResetPickedFaces();
    Refresh();
}

} // namespace keldo
