#include "compile/ui/CompileLogDock.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QVBoxLayout>

namespace keldo {

namespace {

QTextCharFormat FormatOf(LogLineKind kind) {
    QTextCharFormat f;
    switch (kind) {
    case LogLineKind::Error:
        f.setForeground(QColor(200, 0, 0));
        f.setFontWeight(QFont::Bold);
        break;
    case LogLineKind::Warning:
        f.setForeground(QColor(170, 110, 0));
        break;
    case LogLineKind::Note:
        f.setForeground(QColor(0, 70, 170));
        break;
    case LogLineKind::Plain:
        break;
    }
    return f;
}

} // namespace

CCompileLogDock::CCompileLogDock(QWidget* parent) : QDockWidget("Compile Log", parent) {
    setObjectName("compileLogDock");
    auto* body = new QWidget(this);
    status_ = new QLabel("No compile has run yet.", body);
    status_->setObjectName("compileStatus");
    cancel_ = new QPushButton("Cancel", body);
    cancel_->setObjectName("cancelCompile");
    cancel_->setEnabled(false);
    connect(cancel_, &QPushButton::clicked, this, &CCompileLogDock::cancelRequested);
    log_ = new QPlainTextEdit(body);
    log_->setObjectName("compileLog");
    log_->setReadOnly(true);
    log_->setUndoRedoEnabled(false);
    log_->setLineWrapMode(QPlainTextEdit::NoWrap);
    log_->setMaximumBlockCount(kMaxLines);
    log_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));

    auto* top = new QHBoxLayout;
    top->addWidget(status_, 1);
    top->addWidget(cancel_);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(top);
    layout->addWidget(log_, 1);
    setWidget(body);
}

void CCompileLogDock::Begin(const QString& title) {
    log_->clear();
    SetStatus(title);
    SetRunning(true);
}

void CCompileLogDock::AppendLines(const std::vector<Line>& lines) {
    if (lines.empty())
        return;
    // Only the last kMaxLines can stay: the rest is never inserted at all.
    const size_t first = lines.size() > kMaxLines ? lines.size() - kMaxLines : 0;
    QScrollBar* bar = log_->verticalScrollBar();
    const bool atEnd = bar->value() >= bar->maximum() - 2;
    QTextCursor cursor(log_->document());
    cursor.movePosition(QTextCursor::End);
    cursor.beginEditBlock();
    const bool empty = log_->document()->isEmpty();
    for (size_t i = first; i < lines.size(); ++i) {
        if (!(empty && i == first))
            cursor.insertBlock();
        cursor.insertText(QString::fromUtf8(lines[i].text.data(), static_cast<qsizetype>(lines[i].text.size())),
                          FormatOf(lines[i].kind));
    }
    cursor.endEditBlock();
    if (atEnd)
        bar->setValue(bar->maximum());
}

void CCompileLogDock::SetStatus(const QString& status) {
    status_->setText(status);
}

void CCompileLogDock::SetRunning(bool running) {
    cancel_->setEnabled(running);
}

QStringList CCompileLogDock::Lines() const {
    QStringList lines;
    for (QTextBlock b = log_->document()->begin(); b.isValid(); b = b.next())
        lines << b.text();
    return lines;
}

} // namespace keldo
