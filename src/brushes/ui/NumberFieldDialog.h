// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "brushes/FieldExchange.h"

#include <QDialog>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace keldo {

// A modal dialog of numeric edit boxes bound to the texts of a behaviour class: the texts are
// shown in the boxes, taken back before OK, and a refused field keeps the dialog open with its
// message and the focus in the refused box.
class CNumberFieldDialog : public QDialog {
    Q_OBJECT
public:
    explicit CNumberFieldDialog(QWidget* parent);

    // Where the refusal messages go; a warning box unless replaced.
    std::function<void(const QString&)> showMessage;

    const std::vector<QLineEdit*>& edits() const { return edits_; }

protected:
    // A new edit box for the next field, in field order.
    QLineEdit* NewEdit(const char* objectName);
    QPushButton* NewButton(const QString& text, const char* objectName);
    // OK (the default button) over Cancel, a column for the dialog's right side: OK runs onOk,
    // Cancel rejects. Further buttons and the closing stretch are the caller's to add.
    QVBoxLayout* NewOkCancelColumn(std::function<void()> onOk);

    template <class Texts> void ShowTexts(const Texts& texts) {
        for (size_t i = 0; i < edits_.size() && i < texts.size(); ++i)
            SetEditText(i, texts[i]);
    }
    template <class Texts> void TakeTexts(Texts& texts) const {
        for (size_t i = 0; i < edits_.size() && i < texts.size(); ++i)
            texts[i] = EditText(i);
    }
    // Accepts the dialog when there is no error, else refuses the field. Answers whether it closed.
    bool Finish(const std::optional<FieldError>& error);

private:
    void SetEditText(size_t i, const std::string& text);
    std::string EditText(size_t i) const;

    std::vector<QLineEdit*> edits_;
};

} // namespace keldo
