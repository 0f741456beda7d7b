// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "brushes/PrimitiveDialogs.h"
#include "brushes/ui/NumberFieldDialog.h"
#include "brushes/ui/PrimitivePictureWidget.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <initializer_list>

namespace keldo {

// A labelled edit box of a primitive dialog: the label and the edit box's object name.
struct PrimitiveField {
    QString label;
    const char* objectName;
};

// What the primitive dialogs share over their behaviour class (CBoxDialog and the others):
// rows of labelled edit boxes, the column of OK, Cancel and, when the behaviour has defaults,
// Defaults, and OK taking the controls back before the behaviour accepts them.
template <class Dialog> class CPrimitiveDialogWidget : public CNumberFieldDialog {
protected:
    CPrimitiveDialogWidget(auto& values, QWidget* parent) : CNumberFieldDialog(parent), dialog_(values) {}

    // One row a field, in field order.
    void AddFields(QFormLayout* form, std::initializer_list<PrimitiveField> fields) {
        for (const PrimitiveField& field : fields)
            form->addRow(field.label, NewEdit(field.objectName));
    }

    // OK (the default button) and Cancel, then Defaults below a gap when the behaviour has it.
    QVBoxLayout* NewButtonColumn() {
        QVBoxLayout* buttons = NewOkCancelColumn([this] {
            TakeValues();
            Finish(dialog_.Accept());
        });
        if constexpr (requires(Dialog & d) { d.Defaults(); }) {
            QPushButton* defaults = NewButton(tr("Defaults"), "defaults");
            buttons->addSpacing(12);
            buttons->addWidget(defaults);
            connect(defaults, &QPushButton::clicked, this, [this] {
                dialog_.Defaults();
                ShowValues();
            });
        }
        buttons->addStretch();
        return buttons;
    }

    // The behaviour's values into the controls, and back.
    virtual void ShowValues() { ShowTexts(dialog_.texts); }
    virtual void TakeValues() { TakeTexts(dialog_.texts); }

    Dialog dialog_;
};

// A primitive dialog whose picture switches with its Solid and Hollow radio buttons.
template <class Dialog> class CSolidHollowDialogWidget : public CPrimitiveDialogWidget<Dialog> {
public:
    CPrimitivePictureWidget* picture() const { return picture_; }

protected:
    using CPrimitiveDialogWidget<Dialog>::CPrimitiveDialogWidget;

    // Once the fields exist: the radio buttons and the buttons, then the layout of the fields'
    // column, the picture over the radio buttons, and the buttons' column; the values shown.
    void Build(QVBoxLayout* fields) {
        solid_ = new QRadioButton(CNumberFieldDialog::tr("Solid"), this);
        solid_->setObjectName(QStringLiteral("solid"));
        hollow_ = new QRadioButton(CNumberFieldDialog::tr("Hollow"), this);
        hollow_->setObjectName(QStringLiteral("hollow"));
        QVBoxLayout* buttons = this->NewButtonColumn();
        picture_ = new CPrimitivePictureWidget(this->dialog_.Picture(), this);

        fields->addStretch();
        auto* radios = new QHBoxLayout;
        radios->addWidget(solid_);
        radios->addWidget(hollow_);
        auto* pictureColumn = new QVBoxLayout;
        pictureColumn->addWidget(picture_, 0, Qt::AlignHCenter);
        pictureColumn->addLayout(radios);
        pictureColumn->addStretch();

        auto* layout = new QHBoxLayout(this);
        layout->addLayout(fields);
        layout->addLayout(pictureColumn);
        layout->addLayout(buttons);
        layout->setSizeConstraint(QLayout::SetFixedSize);

        QObject::connect(solid_, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                Choose(false);
        });
        QObject::connect(hollow_, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                Choose(true);
        });
        ShowValues();
    }

    void ShowValues() override {
        this->ShowTexts(this->dialog_.texts);
        (this->dialog_.hollow ? hollow_ : solid_)->setChecked(true);
        picture_->SetPicture(this->dialog_.Picture());
    }

private:
    void Choose(bool hollow) {
        this->dialog_.hollow = hollow;
        picture_->SetPicture(this->dialog_.Picture());
    }

    CPrimitivePictureWidget* picture_ = nullptr;
    QRadioButton* solid_ = nullptr;
    QRadioButton* hollow_ = nullptr;
};

} // namespace keldo
