// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "tool/LevelFiles.h"

#include <string>
#include <string_view>

namespace keldo::tool {

// The flag of every command that writes a file: no success line.
inline constexpr const char* kQuietFlag = "-q";

// A command's success line, "wrote PATH: WHAT", on standard output unless -q was given.
void ReportWritten(const ParsedArgs& parsed, const std::string& path, const std::string& what);

// Writes data through a temporary file renamed over path. On failure prints
// "keldo-tool COMMAND: cannot write PATH: REASON" and answers false.
bool WriteOutput(const char* command, const std::string& path, std::string_view data);

// "1 brush", "2 brushes": a count and its noun.
std::string Counted(long long n, const char* one, const char* many);

// What a level holds, for a success line: "12 brushes, 4 entities, 2 groups".
std::string LevelContents(const CKELDODoc& doc);

} // namespace keldo::tool
