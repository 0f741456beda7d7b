#pragma once

#include "compile/LogLines.h"

#include <QDockWidget>
#include <string>
#include <vector>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace keldo {

// The compile log: what the steps print as it arrives, warning and error lines marked, the
// step running and the time it has taken, and Cancel. It keeps the last kMaxLines lines, so a
// compiler that prints without end cannot fill the memory or slow the window.
class CCompileLogDock : public QDockWidget {
    Q_OBJECT
public:
    static constexpr int kMaxLines = 10000;

    explicit CCompileLogDock(QWidget* parent = nullptr);

    struct Line {
        std::string text;
        LogLineKind kind;
    };
    // A new compile: the log starts empty.
    void Begin(const QString& title);
    void AppendLines(const std::vector<Line>& lines);
    void SetStatus(const QString& status);
    // Cancel is offered while a compile runs.
    void SetRunning(bool running);

    QPlainTextEdit* log() const { return log_; }
    QLabel* statusLabel() const { return status_; }
    QPushButton* cancelButton() const { return cancel_; }
    // The log's lines as shown, for tests.
    QStringList Lines() const;

signals:
    void cancelRequested();

private:
    QPlainTextEdit* log_;
    QLabel* status_;
    QPushButton* cancel_;
};

} // namespace keldo
