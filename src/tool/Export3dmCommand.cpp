// SPDX-License-Identifier: GPL-2.0-or-later
#include "exchange/Export3dm.h"
#include "tool/LevelFiles.h"
#include "tool/Subcommands.h"
#include "tool/ToolCommand.h"
#include "tool/ToolOutput.h"

namespace keldo::tool {

// keldo-tool export-3dm LEVEL.kld OUT.3dm [--optimal] [--water] [-q]: the world's visible
// polygons as the level opens, or rebuilt as the BSP manager would.
int RunExport3dm(const std::vector<std::string>& args) {
    const ParsedArgs parsed = ParseArgs(args, {"--optimal", "--water", kQuietFlag}, {});
    parsed.ExpectPositionals(2, "expected a level file and an output file");
    auto doc = LoadLevel("export-3dm", parsed.positional[0]);
    if (!doc)
        return kExitBadInput;
    RebuildAsAsked(parsed, doc->world);
    Export3dmCounts counts;
    const std::string text = Export3dmText(doc->world, &counts);
    const std::string& out = parsed.positional[1];
    if (!WriteOutput("export-3dm", out, text))
        return kExitBadInput;
    ReportWritten(parsed, out,
                  Counted(counts.polygons, "polygon", "polygons") + ", " +
                      Counted(counts.vertices, "vertex", "vertices"));
    return kExitOk;
}

} // namespace keldo::tool
