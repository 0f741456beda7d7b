// SPDX-License-Identifier: GPL-2.0-or-later
#include "compile/LogLines.h"

#include <cctype>

namespace keldo {

namespace {

// Sorts a compiler's output lines by the words in them, and cuts raw output into such lines. The
// splitter keeps the unfinished line and a pending "\r" between Feed calls, so a piece may end
// anywhere, even inside "\r\n"; Flush hands over what is left after the last piece.
bool WordAt(std::string_view line, size_t i, std::string_view word) {
    if (i + word.size() > line.size())
        return false;
    if (i > 0 && std::isalpha(static_cast<unsigned char>(line[i - 1])))
        return false;
    for (size_t k = 0; k < word.size(); ++k)
        if (std::tolower(static_cast<unsigned char>(line[i + k])) != word[k])
            return false;
    return true;
}

bool HasWord(std::string_view line, std::string_view word) {
    // Only the start of a word is checked: "Errors:" matches "error", "terror" does not.
    for (size_t i = 0; i < line.size(); ++i)
        if (WordAt(line, i, word))
            return true;
    return false;
}

} // namespace

LogLineKind ClassifyLogLine(std::string_view line) {
    if (HasWord(line, "error"))
        return LogLineKind::Error;
    if (HasWord(line, "warning"))
        return LogLineKind::Warning;
    return LogLineKind::Plain;
}

void LineSplitter::Feed(std::string_view text, std::vector<std::string>& lines) {
    for (char c : text) {
        if (c == '\n') {
            lines.push_back(std::move(partial_));
            // A moved-from string has unspecified content, so it is cleared before reuse.
            partial_.clear();
            returned_ = false;
            continue;
        }
        if (returned_) {
            partial_.clear();
            returned_ = false;
        }
        // The text is not dropped yet, because a "\n" may follow: "a\r\n" gives "a", while
        // "10%\r20%\n" gives "20%".
        if (c == '\r') {
            returned_ = true;
            continue;
        }
        partial_ += c;
        if (partial_.size() >= kMaxLineLength) {
            lines.push_back(std::move(partial_));
            partial_.clear();
        }
    }
}

void LineSplitter::Flush(std::vector<std::string>& lines) {
    if (!partial_.empty())
        lines.push_back(std::move(partial_));
    partial_.clear();
    returned_ = false;
}

} // namespace keldo
