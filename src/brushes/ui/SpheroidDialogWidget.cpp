// SPDX-License-Identifier: GPL-2.0-or-later
#include "brushes/ui/SpheroidDialogWidget.h"

namespace keldo {

// Builds the modal dialog for a new spheroid over the caller's values. The constructor hands the
// field rows to AddFields and finishes with Build; RunSpheroidDialogQt blocks in exec() and
// answers true only when the dialog was accepted.
CSpheroidDialogWidget::CSpheroidDialogWidget(SpheroidValues& values, QWidget* parent)
    : CSolidHollowDialogWidget(values, parent) {
    setWindowTitle(tr("Create Spheroid"));
    setObjectName(QStringLiteral("CreateSpheroid"));

    auto* form = new QFormLayout;
    AddFields(form, {{tr("X Size"), "xSize"},
                     {tr("Y Size"), "ySize"},
                     {tr("Z Size"), "zSize"},
                     {tr("Vertical Stripes"), "verticalBands"},
                     {tr("Horizontal Stripes"), "horizontalBands"},
                     {tr("Wall Thickness"), "wallThickness"}});

    auto* fields = new QVBoxLayout;
    // The form is nested in a vertical layout, which is what Build takes.
    fields->addLayout(form);
    Build(fields);
}

bool RunSpheroidDialogQt(QWidget* parent, SpheroidValues& values) {
    CSpheroidDialogWidget dialog(values, parent);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace keldo
