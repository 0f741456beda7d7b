// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace keldo {

enum class LogLineKind { Plain, Warning, Error, Note };

// How the log shows a compiler's line: "error" or "warning" (any case) starting a word marks
// it, error first.
LogLineKind ClassifyLogLine(std::string_view line);

// Cuts a stream of output into lines as a terminal shows them: "\n" ends a line, a lone "\r"
// starts the line over (progress counters rewrite one line), and a line longer than
// kMaxLineLength is cut there so one endless line cannot grow without bound.
class LineSplitter {
public:
    static constexpr size_t kMaxLineLength = 16384;

    // Appends the lines text completes to lines.
    void Feed(std::string_view text, std::vector<std::string>& lines);
    // The unfinished last line, if any, as a line of its own.
    void Flush(std::vector<std::string>& lines);

private:
    std::string partial_;
    bool returned_ = false; // a "\r" was the last character: the next text rewrites the line
};

} // namespace keldo
