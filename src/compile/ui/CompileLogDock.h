// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "compile/ui/CompileLogModel.h"

#include <QDockWidget>
#include <vector>

class QLabel;
class QListView;
class QPushButton;

namespace keldo {

// The compile log: what the steps print as it arrives, warning and error lines marked, the
// step running and the time it has taken, and Cancel. It keeps the last kMaxLines lines, so a
// compiler that prints without end cannot fill the memory or slow the window. Lines are
// selected and copied (Ctrl+C, or the context menu) like any list.
class CCompileLogDock : public QDockWidget {
    Q_OBJECT
public:
    static constexpr int kMaxLines = 10000;
    using Line = CompileLogLine;

    explicit CCompileLogDock(QWidget* parent = nullptr);

    // A new compile: the log starts empty.
    void Begin(const QString& title);
    void AppendLines(const std::vector<Line>& lines);
    void SetStatus(const QString& status);
    // Cancel is offered while a compile runs.
    void SetRunning(bool running);

    QListView* log() const { return view_; }
    const CCompileLogModel& model() const { return *model_; }
    QLabel* statusLabel() const { return status_; }
    QPushButton* cancelButton() const { return cancel_; }
    // The log's lines as shown, for tests.
    QStringList Lines() const;
    // The selected lines (or all, when none is selected) as text, one a line.
    QString SelectedText() const;

signals:
    void cancelRequested();

private:
    CCompileLogModel* model_;
    QListView* view_;
    QLabel* status_;
    QPushButton* cancel_;
};

} // namespace keldo
