// SPDX-License-Identifier: GPL-2.0-or-later
#include "textures/ui/GlobalSettingsDialogWidget.h"

#include "platform/Prompts.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <initializer_list>

namespace keldo {

// Shows the paths held by a dialog object in four line edits and lets the user type or browse for
// them. The strings travel only through TakeEdits, from the boxes to the object, and ShowStrings,
// the other way. A Browse click runs both around the object's own browse call, while OK takes the
// edits a last time before closing. The constructor builds the widgets, connects the buttons and
// fills the boxes at the end; RunGlobalSettingsDialogQt shows the result modally.
CGlobalSettingsDialogWidget::CGlobalSettingsDialogWidget(CGlobalSettingsDialog& dialog, Prompts& prompts,
                                                         QWidget* parent)
    : QDialog(parent), dialog_(dialog), prompts_(prompts) {
    setWindowTitle(tr("Global Settings"));
    // Object names are not passed through tr, so they stay the same in every language and can
    // serve to look up the widgets.
    setObjectName(QStringLiteral("GlobalSettings"));

    // Rows of label, path and Browse; OK beside the second row and Cancel under it.
    palette_ = new QLineEdit(this);
    palette_->setObjectName(QStringLiteral("palettePath"));
    auto* browsePalette = new QPushButton(tr("Browse"), this);
    browsePalette->setObjectName(QStringLiteral("browsePalette"));
    wad_ = new QLineEdit(this);
    wad_->setObjectName(QStringLiteral("wadPath"));
    auto* browseWad = new QPushButton(tr("Browse"), this);
    browseWad->setObjectName(QStringLiteral("browseWad"));
    definitions_ = new QLineEdit(this);
    definitions_->setObjectName(QStringLiteral("definitionsPath"));
    // Qt shows this only while the box is empty and text() doesn't return it, so TakeEdits still
    // reads an empty path.
    definitions_->setPlaceholderText(tr("the built-in classes"));
    auto* browseDefinitions = new QPushButton(tr("Browse"), this);
    browseDefinitions->setObjectName(QStringLiteral("browseDefinitions"));
    levelDefinitions_ = new QLineEdit(this);
    levelDefinitions_->setObjectName(QStringLiteral("levelDefinitionsPath"));
    levelDefinitions_->setPlaceholderText(tr("as for every level"));
    auto* browseLevelDefinitions = new QPushButton(tr("Browse"), this);
    browseLevelDefinitions->setObjectName(QStringLiteral("browseLevelDefinitions"));
    auto* ok = new QPushButton(tr("OK"), this);
    ok->setObjectName(QStringLiteral("ok"));
    // Enter pressed in a path box acts as OK.
    ok->setDefault(true);
    auto* cancel = new QPushButton(tr("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cancel"));

    // Paths are long; give the boxes room for one at a glance.
    const int charWidth = fontMetrics().averageCharWidth();
    for (QLineEdit* path : {palette_, wad_, definitions_, levelDefinitions_})
        path->setMinimumWidth(charWidth * 36);

    // Constructed with the dialog as parent, the grid becomes its layout. The widgets are the
    // dialog's children and are deleted with it.
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(tr("Path To Palette"), this), 0, 0);
    grid->addWidget(palette_, 0, 1);
    grid->addWidget(browsePalette, 0, 2);
    grid->addWidget(new QLabel(tr("Path To Wad"), this), 1, 0);
    grid->addWidget(wad_, 1, 1);
    grid->addWidget(browseWad, 1, 2);
    // The entity definition files: every level's, and this level's own.
    grid->addWidget(new QLabel(tr("Entity Definitions"), this), 2, 0);
    grid->addWidget(definitions_, 2, 1);
    grid->addWidget(browseDefinitions, 2, 2);
    // Kept in a variable, unlike the other labels, because it is hidden together with its row.
    auto* levelLabel = new QLabel(tr("This Level's Definitions"), this);
    grid->addWidget(levelLabel, 3, 0);
    grid->addWidget(levelDefinitions_, 3, 1);
    grid->addWidget(browseLevelDefinitions, 3, 2);
    // The list type is spelled out because the three pointers differ in type. A hidden box still
    // takes part in TakeEdits, which then gets back the string ShowStrings put there.
    for (QWidget* w : std::initializer_list<QWidget*>{levelLabel, levelDefinitions_, browseLevelDefinitions})
        w->setVisible(dialog_.forLevel);
    grid->addWidget(ok, 1, 4);
    grid->addWidget(cancel, 2, 4);
    // Column 3 holds no widget and only sets OK and Cancel apart from the Browse buttons.
    grid->setColumnMinimumWidth(3, charWidth * 3);
    // Extra width goes to the path boxes alone.
    grid->setColumnStretch(1, 1);

    // The order matters in all four Browse handlers: ShowStrings refills every box, so text typed
    // but not yet taken would be lost, in the other boxes too.
    connect(browsePalette, &QPushButton::clicked, this, [this] {
        TakeEdits();
        dialog_.BrowsePalette(prompts_);
        ShowStrings();
    });
    connect(browseWad, &QPushButton::clicked, this, [this] {
        TakeEdits();
        dialog_.BrowseWad(prompts_);
        ShowStrings();
    });
    connect(browseDefinitions, &QPushButton::clicked, this, [this] {
        TakeEdits();
        dialog_.BrowseDefinitions(prompts_);
        ShowStrings();
    });
    connect(browseLevelDefinitions, &QPushButton::clicked, this, [this] {
        TakeEdits();
        dialog_.BrowseLevelDefinitions(prompts_);
        ShowStrings();
    });
    // The edits are taken before accept, as the caller reads the strings once exec has returned.
    connect(ok, &QPushButton::clicked, this, [this] {
        TakeEdits();
        accept();
    });
    // Takes no edits, but strings taken by an earlier Browse click stay in dialog_, so a caller
    // must go by the result and not by whether the strings changed.
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // Needs all four boxes to exist, so it comes last.
    ShowStrings();
}

// toStdString gives UTF-8 and ShowStrings reads UTF-8 back, so paths with other than ASCII letters
// survive the round trip.
void CGlobalSettingsDialogWidget::TakeEdits() {
    dialog_.palettePath = palette_->text().toStdString();
    dialog_.wadPath = wad_->text().toStdString();
    dialog_.definitionsPath = definitions_->text().toStdString();
    dialog_.levelDefinitionsPath = levelDefinitions_->text().toStdString();
}

// Replaces the text of every box, and setText also clears its undo history, so what was typed
// can't be brought back afterwards.
void CGlobalSettingsDialogWidget::ShowStrings() {
    palette_->setText(QString::fromStdString(dialog_.palettePath));
    wad_->setText(QString::fromStdString(dialog_.wadPath));
    definitions_->setText(QString::fromStdString(dialog_.definitionsPath));
    levelDefinitions_->setText(QString::fromStdString(dialog_.levelDefinitionsPath));
}

// Blocks until the dialog closes. Escape or closing the window counts as a rejection, so only OK
// gives true.
bool RunGlobalSettingsDialogQt(QWidget* parent, CGlobalSettingsDialog& dialog, Prompts& prompts) {
    CGlobalSettingsDialogWidget widget(dialog, prompts, parent);
    return widget.exec() == QDialog::Accepted;
}

} // namespace keldo
