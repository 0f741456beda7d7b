#include "exchange/MapFile.h"
#include "settings/GlobalSettings.h"
#include "tool/LevelFiles.h"
#include "tool/Subcommands.h"
#include "tool/ToolCommand.h"

namespace keldo::tool {

// keldo-tool export-map LEVEL.kld OUT.map [--wad PATH]: what the editor's Export to Quake
// writes for the level as opened.
int RunExportMap(const std::vector<std::string>& args) {
    const ParsedArgs parsed = ParseArgs(args, {}, {"--wad"});
    parsed.ExpectPositionals(2, "expected a level file and an output file");
    auto doc = LoadLevel("export-map", parsed.positional[0]);
    if (!doc)
        return kExitBadInput;
    if (const std::string* wad = parsed.Option("--wad"))
        Globals().wadPath = *wad;
    std::string error;
    if (!ExportMap(*doc, parsed.positional[1], &error))
        return BadInput("export-map", error);
    return kExitOk;
}

} // namespace keldo::tool
