// SPDX-License-Identifier: GPL-2.0-or-later
#include "brushes/ui/BoxDialogWidget.h"

#include <QGroupBox>

namespace keldo {

// Lays out the box form and runs it modally: edit boxes are created group by group, and their
// creation order alone pairs them with the behaviour's texts, so the AddFields calls must keep
// that order.
CBoxDialogWidget::CBoxDialogWidget(BoxValues& values, QWidget* parent)
    : CSolidHollowDialogWidget(values, parent) {
    setWindowTitle(tr("Create Box"));
    setObjectName(QStringLiteral("CreateBox"));

    // Created in tab order: the fields, the radio buttons, then the buttons.
    auto* top = new QGroupBox(tr("Top"), this);
    AddFields(new QFormLayout(top), {{tr("X Size"), "topX"}, {tr("Z Size"), "topZ"}});
    auto* bottom = new QGroupBox(tr("Bottom"), this);
    AddFields(new QFormLayout(bottom), {{tr("X Size"), "bottomX"}, {tr("Z Size"), "bottomZ"}});
    auto* misc = new QFormLayout;
    AddFields(misc, {{tr("Y Size"), "height"}, {tr("Wall Thickness"), "wallThickness"}});

    auto* fields = new QVBoxLayout;
    fields->addWidget(top);
    fields->addWidget(bottom);
    fields->addLayout(misc);
    // Comes last because it shows the values, and an edit box created afterwards would stay empty.
    Build(fields);
}

bool RunBoxDialogQt(QWidget* parent, BoxValues& values) {
    CBoxDialogWidget dialog(values, parent);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace keldo
