#include "exchange/Export3dm.h"
#include "tool/LevelFiles.h"
#include "tool/Subcommands.h"
#include "tool/ToolCommand.h"

#include <cstdio>

namespace keldo::tool {

// keldo-tool export-3dm LEVEL.kld OUT.3dm [--optimal] [--water]: the world's visible polygons
// as the level opens, or rebuilt as the BSP manager would.
int RunExport3dm(const std::vector<std::string>& args) {
    const ParsedArgs parsed = ParseArgs(args, {"--optimal", "--water"}, {});
    if (parsed.positional.size() != 2)
        throw UsageError{"expected a level file and an output file"};
    auto doc = LoadLevel("export-3dm", parsed.positional[0]);
    if (!doc)
        return kExitBadInput;
    const bool water = parsed.Has("--water");
    {
        TerminalProgress progress;
        if (parsed.Has("--optimal"))
            doc->world.OptimalRebuild(&progress, water);
        else if (water)
            doc->world.QuickRebuild(&progress, true);
    }
    std::string error;
    if (!Export3dm(doc->world, parsed.positional[1], &error)) {
        std::fprintf(stderr, "keldo-tool export-3dm: %s\n", error.c_str());
        return kExitBadInput;
    }
    return kExitOk;
}

} // namespace keldo::tool
