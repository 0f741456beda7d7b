// SPDX-License-Identifier: GPL-2.0-or-later
#include "compile/ui/CompileLogModel.h"

#include <QColor>
#include <QFont>

namespace keldo {

// Holds log lines in a deque and presents them to a view as a flat list. Append makes room at the
// front before adding at the back, so the count does not pass maxLines_ at any point. Each change
// sits between the matching begin and end calls, which views need to keep their rows and selection
// right.
CCompileLogModel::CCompileLogModel(int maxLines, QObject* parent)
    : QAbstractListModel(parent), maxLines_(maxLines) {}

int CCompileLogModel::rowCount(const QModelIndex& parent) const {
    // Lines have no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : static_cast<int>(lines_.size());
}

QVariant CCompileLogModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const CompileLogLine& line = lines_[static_cast<size_t>(index.row())];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return QString::fromUtf8(line.text.data(), static_cast<qsizetype>(line.text.size()));
    case Qt::ForegroundRole:
        switch (line.kind) {
        case LogLineKind::Error:
            return QColor(200, 0, 0);
        case LogLineKind::Warning:
            return QColor(170, 110, 0);
        case LogLineKind::Note:
            return QColor(0, 70, 170);
        case LogLineKind::Plain:
            return {};
        }
        return {};
    case Qt::FontRole:
        if (line.kind == LogLineKind::Error) {
            // Only the weight is set; the view's standard delegate takes family and size from the
            // view's font.
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return {};
    default:
        return {};
    }
}

void CCompileLogModel::Append(const std::vector<CompileLogLine>& lines) {
    if (lines.empty())
        return;
    const auto max = static_cast<size_t>(maxLines_);
    // With a limit of 10000 and 12000 new lines, the last 10000 are kept. This also guarantees
    // that the subtraction below cannot wrap.
    if (lines.size() >= max) {
        // Nothing shown now stays: start over with the last lines.
        beginResetModel();
        lines_.assign(lines.end() - static_cast<std::ptrdiff_t>(max), lines.end());
        endResetModel();
        return;
    }
    // With a limit of 10000, 9900 lines held and 300 new ones, keep is 9700 and the oldest 200 go;
    // the new lines then become rows 9700 to 9999.
    if (const size_t keep = max - lines.size(); lines_.size() > keep) {
        const int drop = static_cast<int>(lines_.size() - keep);
        beginRemoveRows({}, 0, drop - 1);
        lines_.erase(lines_.begin(), lines_.begin() + drop);
        endRemoveRows();
    }
    const int first = static_cast<int>(lines_.size());
    beginInsertRows({}, first, first + static_cast<int>(lines.size()) - 1);
    lines_.insert(lines_.end(), lines.begin(), lines.end());
    endInsertRows();
}

void CCompileLogModel::Clear() {
    beginResetModel();
    lines_.clear();
    endResetModel();
}

} // namespace keldo
