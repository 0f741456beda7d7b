// SPDX-License-Identifier: GPL-2.0-or-later
#include "tool/ToolOutput.h"

#include "platform/Files.h"

#include <cstdio>

namespace keldo::tool {

// The closing steps shared by commands that write files: WriteOutput puts the bytes in place or
// prints why not, and ReportWritten then announces the file, with LevelContents and Counted
// wording what it holds.
void ReportWritten(const ParsedArgs& parsed, const std::string& path, const std::string& what) {
    if (!parsed.Has(kQuietFlag))
        std::printf("wrote %s: %s\n", path.c_str(), what.c_str());
}

bool WriteOutput(const char* command, const std::string& path, std::string_view data) {
    std::string error; // names the path
    if (WriteFileAtomically(path, data, &error))
        return true;
    PrintError(command, "cannot write " + error);
    return false;
}

std::string Counted(long long n, const char* one, const char* many) {
    // Only exactly 1 takes the singular, so an empty level reads "0 brushes".
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

std::string LevelContents(const CKELDODoc& doc) {
    return Counted(doc.CountBrushes(), "brush", "brushes") + ", " +
           Counted(static_cast<long long>(doc.entities.size()), "entity", "entities") + ", " +
           Counted(static_cast<long long>(doc.groups.size()), "group", "groups");
}

} // namespace keldo::tool
