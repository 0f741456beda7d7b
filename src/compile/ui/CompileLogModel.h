// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "compile/LogLines.h"

#include <QAbstractListModel>
#include <deque>
#include <string>
#include <vector>

namespace keldo {

struct CompileLogLine {
    std::string text;
    LogLineKind kind;
};

// The lines of the compile log, at most a given number, the oldest going first. Appending
// and dropping cost the same however full the log is, so a compiler printing without end
// keeps the window responsive.
class CCompileLogModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit CCompileLogModel(int maxLines, QObject* parent = nullptr);

    void Append(const std::vector<CompileLogLine>& lines);
    void Clear();
    const std::deque<CompileLogLine>& lines() const { return lines_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    // The text, its colour by kind, and bold for errors.
    QVariant data(const QModelIndex& index, int role) const override;

private:
    int maxLines_;
    std::deque<CompileLogLine> lines_;
};

} // namespace keldo
