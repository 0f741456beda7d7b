// SPDX-License-Identifier: GPL-2.0-or-later
#include "tool/LevelFiles.h"
#include "tool/Subcommands.h"
#include "tool/ToolCommand.h"
#include "tool/ToolOutput.h"

namespace keldo::tool {

// keldo-tool rebuild LEVEL.kld [--optimal] [--water] [-o OUT.kld]: the world rebuilt as the
// BSP manager would, its statistics printed, and the level written when asked.
int RunRebuild(const std::vector<std::string>& args) {
    const ParsedArgs parsed = ParseArgs(args, {"--optimal", "--water", kQuietFlag}, {"-o"});
    parsed.ExpectPositionals(1, "expected one level file");
    auto doc = LoadLevel("rebuild", parsed.positional[0]);
    if (!doc)
        return kExitBadInput;
    RebuildAsAsked(parsed, doc->world);
    PrintStatistics(doc->world);
    if (const std::string* out = parsed.Option("-o")) {
        if (!SaveLevel("rebuild", *doc, *out))
            return kExitBadInput;
        ReportWritten(parsed, *out, LevelContents(*doc));
    }
    return kExitOk;
}

} // namespace keldo::tool
