// SPDX-License-Identifier: GPL-2.0-or-later
#include "tool/LevelFiles.h"
#include "tool/Subcommands.h"
#include "tool/ToolCommand.h"
#include "tool/ToolOutput.h"

namespace keldo::tool {

// keldo-tool new OUT.kld: the level a new document starts as (the default box, nothing placed).
int RunNew(const std::vector<std::string>& args) {
    const ParsedArgs parsed = ParseArgs(args, {kQuietFlag}, {});
    parsed.ExpectPositionals(1, "expected one output file");
    CKELDODoc doc;
    doc.OnNewDocument();
    const std::string& out = parsed.positional[0];
    if (!SaveLevel("new", doc, out))
        return kExitBadInput;
    ReportWritten(parsed, out, LevelContents(doc));
    return kExitOk;
}

} // namespace keldo::tool
