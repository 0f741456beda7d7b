#include "exchange/Export3dm.h"
#include "tool/LevelFiles.h"
#include "tool/Subcommands.h"
#include "tool/ToolCommand.h"

namespace keldo::tool {

// keldo-tool export-3dm LEVEL.kld OUT.3dm [--optimal] [--water]: the world's visible polygons
// as the level opens, or rebuilt as the BSP manager would.
int RunExport3dm(const std::vector<std::string>& args) {
    const ParsedArgs parsed = ParseArgs(args, {"--optimal", "--water"}, {});
    parsed.ExpectPositionals(2, "expected a level file and an output file");
    auto doc = LoadLevel("export-3dm", parsed.positional[0]);
    if (!doc)
        return kExitBadInput;
    RebuildAsAsked(parsed, doc->world);
    std::string error;
    if (!Export3dm(doc->world, parsed.positional[1], &error))
        return BadInput("export-3dm", error);
    return kExitOk;
}

} // namespace keldo::tool
