// SPDX-License-Identifier: GPL-2.0-or-later
#include "entities/ui/ClassnameDialogWidget.h"

#include "document/ui/DialogControls.h"
#include "document/ui/DialogUnits.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace keldo {

namespace {

// Lets the user pick an entity class from two lists, point classes and solid classes, with a
// description of the current pick below. The choice lives in the CClassnameDialog: a row change
// goes to it first, then ShowSelection redraws both lists and the description from its state.
// RunClassnameDialogQt runs the window modally and returns whether it was accepted.
QStringList TextsOf(const std::vector<CClassnameDialog::ClassItem>& items) {
    QStringList texts;
    for (const CClassnameDialog::ClassItem& item : items)
        texts << QString::fromStdString(item.text);
    return texts;
}

} // namespace

CClassnameDialogWidget::CClassnameDialogWidget(CClassnameDialog& dialog, QWidget* parent)
    : QDialog(parent), dialog_(dialog) {
    setWindowTitle(tr("Select Classname"));
    setObjectName(QStringLiteral("SelectClassname"));
    const DialogUnits du(this);
    setFixedSize(du.Size(352, 250));

    du.PlaceLabel(new QLabel(tr("Point Classes"), this), 10, 4, 130, 8);
    du.PlaceLabel(new QLabel(tr("Solid Classes"), this), 150, 4, 130, 8);
    auto* note = new QLabel(QString::fromStdString(dialog_.solidNote), this);
    note->setObjectName(QStringLiteral("solidNote"));
    note->setWordWrap(true);
    note->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    du.Place(note, 150, 166, 130, 16);
    description_ = new QLabel(this);
    description_->setObjectName(QStringLiteral("description"));
    description_->setWordWrap(true);
    description_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    description_->setFrameShape(QFrame::StyledPanel);
    // Shows the description literally; by default a QLabel guesses from the text whether to treat
    // it as rich text.
    description_->setTextFormat(Qt::PlainText);
    du.Place(description_, 10, 186, 270, 56);

    // Created ahead of the lists, which puts it before them in Qt's default tab order.
    auto* ok = new QPushButton(tr("OK"), this);
    ok->setObjectName(QStringLiteral("ok"));
    ok->setDefault(true);
    du.Place(ok, 292, 12, 50, 14);
    points_ = NewList(this, "classes", du, 10, 14, 130, 150);
    solids_ = NewList(this, "solidClasses", du, 150, 14, 130, 150);
    // The first fill happens before the signals are connected, so setting the initial rows cannot
    // reach SelectPointItem or SelectSolidItem.
    ShowList(points_, TextsOf(dialog_.pointItems), dialog_.selectedPointItem);
    ShowList(solids_, TextsOf(dialog_.solidItems), dialog_.selectedSolidItem);
    ShowSelection();

    connect(points_, &QListWidget::currentRowChanged, this, [this](int row) {
        dialog_.SelectPointItem(row);
        ShowSelection();
    });
    connect(solids_, &QListWidget::currentRowChanged, this, [this](int row) {
        dialog_.SelectSolidItem(row);
        ShowSelection();
    });
    // Needs no row of its own: a change of row has already reached the dialog object through
    // currentRowChanged, so closing is all that is left.
    for (QListWidget* list : {points_, solids_})
        connect(list, &QListWidget::itemDoubleClicked, this, [this] { accept(); });
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

// A pick in one list clears the other's, and the description follows the class picked last.
void CClassnameDialogWidget::ShowSelection() {
    ShowList(points_, TextsOf(dialog_.pointItems), dialog_.selectedPointItem);
    ShowList(solids_, TextsOf(dialog_.solidItems), dialog_.selectedSolidItem);
    description_->setText(QString::fromStdString(dialog_.Description()));
}

// Each pick is stored in the dialog object at once, not on OK, so it is there even after the
// window is dismissed. Callers need the return value to know whether to use it.
bool RunClassnameDialogQt(QWidget* parent, CClassnameDialog& dialog) {
    CClassnameDialogWidget widget(dialog, parent);
    return widget.exec() == QDialog::Accepted;
}

} // namespace keldo
