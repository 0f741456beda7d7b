// SPDX-License-Identifier: GPL-2.0-or-later
#include "brushes/ui/NumberFieldDialog.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace keldo {

// Keeps the edit boxes in a list whose index is the field number, used both to exchange texts and
// to find a refused field. OK leads through the derived dialog's handler to Finish, which closes
// the dialog or sends the user back to the box; Cancel bypasses both.
CNumberFieldDialog::CNumberFieldDialog(QWidget* parent) : QDialog(parent) {
    showMessage = [this](const QString& text) { QMessageBox::warning(this, QStringLiteral("KELDO"), text); };
}

QLineEdit* CNumberFieldDialog::NewEdit(const char* objectName) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QString::fromLatin1(objectName));
    edit->setFixedWidth(fontMetrics().averageCharWidth() * 12); // room for any number typed
    // The position in this list is the field's number, so boxes must be created in the order of
    // the texts.
    edits_.push_back(edit);
    return edit;
}

QPushButton* CNumberFieldDialog::NewButton(const QString& text, const char* objectName) {
    auto* button = new QPushButton(text, this);
    button->setObjectName(QString::fromLatin1(objectName));
    return button;
}

QVBoxLayout* CNumberFieldDialog::NewOkCancelColumn(std::function<void()> onOk) {
    QPushButton* ok = NewButton(tr("OK"), "ok");
    ok->setDefault(true);
    QPushButton* cancel = NewButton(tr("Cancel"), "cancel");
    auto* column = new QVBoxLayout;
    column->addWidget(ok);
    column->addWidget(cancel);
    connect(ok, &QPushButton::clicked, this, std::move(onOk));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    return column;
}

void CNumberFieldDialog::SetEditText(size_t i, const std::string& text) {
    // The index is not checked here; ShowTexts and TakeTexts stop at the shorter of the two lists.
    edits_[i]->setText(QString::fromStdString(text));
}

std::string CNumberFieldDialog::EditText(size_t i) const {
    return edits_[i]->text().toStdString();
}

bool CNumberFieldDialog::Finish(const std::optional<FieldError>& error) {
    if (!error) {
        accept();
        return true;
    }
    showMessage(QString::fromStdString(error->message));
    // An error whose field number matches no box still shows its message and keeps the dialog
    // open, but moves no focus.
    if (error->field >= 0 && static_cast<size_t>(error->field) < edits_.size()) {
        QLineEdit* edit = edits_[static_cast<size_t>(error->field)];
        edit->setFocus(Qt::OtherFocusReason);
        edit->selectAll();
    }
    return false;
}

} // namespace keldo
