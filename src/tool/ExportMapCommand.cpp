// SPDX-License-Identifier: GPL-2.0-or-later
#include "exchange/MapFile.h"
#include "settings/GlobalSettings.h"
#include "tool/LevelFiles.h"
#include "tool/Subcommands.h"
#include "tool/ToolCommand.h"
#include "tool/ToolOutput.h"

namespace keldo::tool {

// keldo-tool export-map LEVEL.kld OUT.map [--wad PATH] [-q]: what the editor's Export to Quake
// writes for the level as opened.
int RunExportMap(const std::vector<std::string>& args) {
    const ParsedArgs parsed = ParseArgs(args, {kQuietFlag}, {"--wad"});
    parsed.ExpectPositionals(2, "expected a level file and an output file");
    auto doc = LoadLevel("export-map", parsed.positional[0]);
    if (!doc)
        return kExitBadInput;
    // The WAD path is a process-wide setting rather than an argument of the export, so the option
    // must be stored before the text is made.
    if (const std::string* wad = parsed.Option("--wad"))
        Globals().wadPath = *wad;
    // The whole text is built in memory first, so a level that cannot be exported leaves the
    // output file untouched.
    std::string text, error;
    if (!ExportMapText(*doc, text, &error))
        return BadInput("export-map", error);
    const std::string& out = parsed.positional[1];
    if (!WriteOutput("export-map", out, text))
        return kExitBadInput;
    // Counted from the text just written, not from the level, so the report tells what the file
    // holds.
    const MapBlockCounts written = CountMapBlocks(text);
    ReportWritten(parsed, out,
                  Counted(written.brushes, "brush", "brushes") + ", " +
                      Counted(written.entities, "entity", "entities"));
    return kExitOk;
}

} // namespace keldo::tool
