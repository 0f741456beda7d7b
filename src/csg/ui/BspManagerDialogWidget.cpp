// SPDX-License-Identifier: GPL-2.0-or-later
#include "csg/ui/BspManagerDialogWidget.h"

#include "platform/LongCommand.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace keldo {

namespace {

// Steps the dialog's bar and lets the window repaint while the rebuild holds the only thread.
// Input stays queued until the rebuild is over, so nothing can start a second one meanwhile.
// Serving the window costs a repaint of the dialog; a rebuild over before the first one is due
// (a small level's) takes no more time than it would in keldo-tool.
class QtProgress : public ProgressControl {
public:
    explicit QtProgress(QProgressBar* bar) : bar_(bar) {}

    void Show() override {
        bar_->setValue(position_.position());
        bar_->show();
        sinceRepaint_.start();
    }
    void Step() override {
        position_.Step();
        // A rebuild steps once per node, and the bar repaints itself at once whenever its value
        // changes: it is given the position only as often as the window is served.
        if (sinceRepaint_.elapsed() >= (repainted_ ? kRepaintEvery : kFirstRepaint)) {
            bar_->setValue(position_.position());
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            repainted_ = true;
            sinceRepaint_.restart();
        }
    }

private:
    static constexpr qint64 kFirstRepaint = 100; // ms: sooner than a wait is felt
    static constexpr qint64 kRepaintEvery = 30;

    QProgressBar* bar_;
    ProgressPosition position_;
    QElapsedTimer sinceRepaint_;
    bool repainted_ = false;
};

} // namespace

CBspManagerDialogWidget::CBspManagerDialogWidget(CBspManagerDialog& dialog, QWidget* parent)
    : QDialog(parent), dialog_(dialog) {
    setWindowTitle(tr("BSP Manager"));
    setObjectName(QStringLiteral("BspManager"));

    auto* statistics = new QGroupBox(tr("Statistics"), this);
    auto* form = new QFormLayout(statistics);
    const char* names[] = {"originalPolygons", "splits", "totalPolygons", "nodes", "coplanarNodes"};
    const QString labels[] = {tr("Original Polygons"), tr("Splits"), tr("Total Polygons"), tr("Nodes"),
                              tr("CoPlanar Nodes")};
    const auto texts = dialog_.StatisticsTexts();
    for (size_t i = 0; i < texts.size(); ++i) {
        auto* edit = new QLineEdit(QString::fromStdString(texts[i]), statistics);
        edit->setObjectName(QString::fromLatin1(names[i]));
        edit->setReadOnly(true);
        edit->setMinimumWidth(fontMetrics().averageCharWidth() * 12);
        form->addRow(labels[i], edit);
    }
    progress_ = new QProgressBar(statistics);
    progress_->setObjectName(QStringLiteral("progress"));
    progress_->setRange(ProgressPosition::kMin, ProgressPosition::kMax);
    progress_->setTextVisible(false);
    // Hidden until a rebuild starts, without the group box changing size when it appears.
    QSizePolicy keep = progress_->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    progress_->setSizePolicy(keep);
    progress_->hide();
    form->addRow(progress_);

    water_ = new QCheckBox(tr("Build Water Brushes"), this);
    water_->setObjectName(QStringLiteral("water"));
    water_->setChecked(dialog_.water != 0);
    quick_ = new QPushButton(tr("Rebuild Quick"), this);
    quick_->setObjectName(QStringLiteral("rebuildQuick"));
    optimal_ = new QPushButton(tr("Rebuild Optimal"), this);
    optimal_->setObjectName(QStringLiteral("rebuildOptimal"));
    ok_ = new QPushButton(tr("OK"), this);
    ok_->setObjectName(QStringLiteral("ok"));
    ok_->setDefault(true);
    cancel_ = new QPushButton(tr("Cancel"), this);
    cancel_->setObjectName(QStringLiteral("cancel"));

    auto* rebuilds = new QHBoxLayout;
    rebuilds->addWidget(quick_);
    rebuilds->addWidget(optimal_);
    auto* closers = new QHBoxLayout;
    closers->addStretch();
    closers->addWidget(ok_);
    closers->addWidget(cancel_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(statistics);
    layout->addWidget(water_);
    layout->addLayout(rebuilds);
    layout->addSpacing(8);
    layout->addLayout(closers);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(quick_, &QPushButton::clicked, this, [this] { Rebuild(CBspManagerDialog::Rebuild::Quick); });
    connect(optimal_, &QPushButton::clicked, this, [this] { Rebuild(CBspManagerDialog::Rebuild::Optimal); });
    connect(ok_, &QPushButton::clicked, this, [this] {
        dialog_.water = water_->isChecked() ? 1 : 0;
        accept();
    });
    connect(cancel_, &QPushButton::clicked, this, &CBspManagerDialogWidget::reject);
}

void CBspManagerDialogWidget::Rebuild(CBspManagerDialog::Rebuild kind) {
    if (rebuilding_)
        return;
    rebuilding_ = true;
    for (QWidget* w :
         {static_cast<QWidget*>(water_), static_cast<QWidget*>(quick_), static_cast<QWidget*>(optimal_),
          static_cast<QWidget*>(ok_), static_cast<QWidget*>(cancel_)})
        w->setEnabled(false);
    {
        // The window the dialog is over is not painted while the rebuild holds the thread: its
        // views would draw a world about to change (in a large level, for longer than the
        // rebuild takes), and they are redrawn once it is over.
        QWidget* behind = parentWidget() ? parentWidget()->window() : nullptr;
        const bool behindUpdates = behind && behind->updatesEnabled();
        if (behindUpdates)
            behind->setUpdatesEnabled(false);
        const LongCommandScope serving; // the autosave and the menu states wait for the new world
        QtProgress progress(progress_);
        dialog_.RunRebuild(kind, water_->isChecked(), progress);
        if (behindUpdates)
            behind->setUpdatesEnabled(true);
    }
    rebuilding_ = false;
    if (dialog_.failure)
        reject();
    else
        accept();
}

void CBspManagerDialogWidget::reject() {
    if (!rebuilding_) // a rebuild cannot be abandoned half-way
        QDialog::reject();
}

void CBspManagerDialogWidget::closeEvent(QCloseEvent* event) {
    if (rebuilding_) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

bool RunBspManagerQt(QWidget* parent, CBspManagerDialog& dialog) {
    CBspManagerDialogWidget widget(dialog, parent);
    return widget.exec() == QDialog::Accepted;
}

} // namespace keldo
