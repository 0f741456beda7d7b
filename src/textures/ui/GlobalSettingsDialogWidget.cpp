#include "textures/ui/GlobalSettingsDialogWidget.h"

#include "platform/Prompts.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace keldo {

CGlobalSettingsDialogWidget::CGlobalSettingsDialogWidget(CGlobalSettingsDialog& dialog, Prompts& prompts,
                                                         QWidget* parent)
    : QDialog(parent), dialog_(dialog), prompts_(prompts) {
    setWindowTitle(tr("Global Settings"));
    setObjectName(QStringLiteral("GlobalSettings"));

    // Two rows of label, path and Browse; OK beside the second row and Cancel under it.
    palette_ = new QLineEdit(this);
    palette_->setObjectName(QStringLiteral("palettePath"));
    auto* browsePalette = new QPushButton(tr("Browse"), this);
    browsePalette->setObjectName(QStringLiteral("browsePalette"));
    wad_ = new QLineEdit(this);
    wad_->setObjectName(QStringLiteral("wadPath"));
    auto* browseWad = new QPushButton(tr("Browse"), this);
    browseWad->setObjectName(QStringLiteral("browseWad"));
    auto* ok = new QPushButton(tr("OK"), this);
    ok->setObjectName(QStringLiteral("ok"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(tr("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cancel"));

    // Paths are long; give the boxes room for one at a glance.
    const int charWidth = fontMetrics().averageCharWidth();
    palette_->setMinimumWidth(charWidth * 36);
    wad_->setMinimumWidth(charWidth * 36);

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(tr("Path To Palette"), this), 0, 0);
    grid->addWidget(palette_, 0, 1);
    grid->addWidget(browsePalette, 0, 2);
    grid->addWidget(new QLabel(tr("Path To Wad"), this), 1, 0);
    grid->addWidget(wad_, 1, 1);
    grid->addWidget(browseWad, 1, 2);
    grid->addWidget(ok, 1, 4);
    grid->addWidget(cancel, 2, 4);
    grid->setColumnMinimumWidth(3, charWidth * 3);
    grid->setColumnStretch(1, 1);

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
    connect(ok, &QPushButton::clicked, this, [this] {
        TakeEdits();
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    ShowStrings();
}

void CGlobalSettingsDialogWidget::TakeEdits() {
    dialog_.palettePath = palette_->text().toStdString();
    dialog_.wadPath = wad_->text().toStdString();
}

void CGlobalSettingsDialogWidget::ShowStrings() {
    palette_->setText(QString::fromStdString(dialog_.palettePath));
    wad_->setText(QString::fromStdString(dialog_.wadPath));
}

bool RunGlobalSettingsDialogQt(QWidget* parent, CGlobalSettingsDialog& dialog, Prompts& prompts) {
    CGlobalSettingsDialogWidget widget(dialog, prompts, parent);
    return widget.exec() == QDialog::Accepted;
}

} // namespace keldo
