// SPDX-License-Identifier: GPL-2.0-or-later
#include "compile/ui/CompileLogDock.h"

#include <QAction>
#include <QClipboard>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

namespace keldo {

// Shows compile output in a list view over a bounded line model, with a status text and a Cancel
// button above it. A run starts with Begin, which empties the model and enables Cancel;
// AppendLines then feeds the model, and SetRunning(false) ends the offer to cancel. The button
// merely emits cancelRequested, so stopping the work is up to whoever is connected.
CCompileLogDock::CCompileLogDock(QWidget* parent)
    : QDockWidget("Compile Log", parent), model_(new CCompileLogModel(kMaxLines, this)) {
    setObjectName("compileLogDock");
    auto* body = new QWidget(this);
    status_ = new QLabel("No compile has run yet.", body);
    status_->setObjectName("compileStatus");
    cancel_ = new QPushButton("Cancel", body);
    cancel_->setObjectName("cancelCompile");
    cancel_->setEnabled(false);
    connect(cancel_, &QPushButton::clicked, this, &CCompileLogDock::cancelRequested);

    view_ = new QListView(body);
    view_->setObjectName("compileLog");
    view_->setModel(model_);
    // Lets the view measure one row for all, so laying out thousands of lines stays cheap.
    view_->setUniformItemSizes(true);
    view_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // The context menu is made from the view's own actions, so the two added below serve both the
    // menu and the shortcuts.
    view_->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* copy = new QAction("&Copy", view_);
    copy->setShortcut(QKeySequence::Copy);
    // The shortcut works while the list itself has the focus, leaving Ctrl+C in other widgets
    // alone.
    copy->setShortcutContext(Qt::WidgetShortcut);
    connect(copy, &QAction::triggered, this,
            [this] { QGuiApplication::clipboard()->setText(SelectedText()); });
    auto* selectAll = new QAction("Select &All", view_);
    selectAll->setShortcut(QKeySequence::SelectAll);
    selectAll->setShortcutContext(Qt::WidgetShortcut);
    connect(selectAll, &QAction::triggered, view_, &QListView::selectAll);
    view_->addAction(copy);
    view_->addAction(selectAll);

    auto* top = new QHBoxLayout;
    top->addWidget(status_, 1);
    top->addWidget(cancel_);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(top);
    layout->addWidget(view_, 1);
    setWidget(body);
}

void CCompileLogDock::Begin(const QString& title) {
    model_->Clear();
    SetStatus(title);
    SetRunning(true);
}

void CCompileLogDock::AppendLines(const std::vector<Line>& lines) {
    if (lines.empty())
        return;
    QScrollBar* bar = view_->verticalScrollBar();
    // Must be read before Append, which moves the maximum. One step short of the end still counts:
    // with a maximum of 100, a value of 99 keeps following.
    const bool atEnd = bar->value() >= bar->maximum() - 1;
    model_->Append(lines);
    // The log follows the output unless the user has scrolled back to read.
    if (atEnd)
        view_->scrollToBottom();
}

void CCompileLogDock::SetStatus(const QString& status) {
    status_->setText(status);
}

void CCompileLogDock::SetRunning(bool running) {
    cancel_->setEnabled(running);
}

QStringList CCompileLogDock::Lines() const {
    QStringList lines;
    for (const Line& l : model_->lines())
        lines << QString::fromStdString(l.text);
    return lines;
}

// With nothing selected the whole log is returned, so Copy works without selecting first.
QString CCompileLogDock::SelectedText() const {
    QModelIndexList rows = view_->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return Lines().join('\n');
    // The selection model gives rows in the order they were selected, so they are sorted back into
    // log order.
    std::sort(rows.begin(), rows.end(),
              [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    QStringList lines;
    for (const QModelIndex& i : rows)
        lines << i.data().toString();
    return lines.join('\n');
}

} // namespace keldo
