#include "tool/LevelFiles.h"
#include "tool/Subcommands.h"
#include "tool/ToolCommand.h"

namespace keldo::tool {

// keldo-tool rebuild LEVEL.kld [--optimal] [--water] [-o OUT.kld]: the world rebuilt as the
// BSP manager would, its statistics printed, and the level written when asked.
int RunRebuild(const std::vector<std::string>& args) {
    const ParsedArgs parsed = ParseArgs(args, {"--optimal", "--water"}, {"-o"});
    if (parsed.positional.size() != 1)
        throw UsageError{"expected one level file"};
    auto doc = LoadLevel("rebuild", parsed.positional[0]);
    if (!doc)
        return kExitBadInput;
    const bool water = parsed.Has("--water");
    {
        TerminalProgress progress;
        if (parsed.Has("--optimal"))
            doc->world.OptimalRebuild(&progress, water);
        else if (water)
            doc->world.QuickRebuild(&progress, true);
        // Otherwise the quick rebuild of the open is the one asked for.
    }
    PrintStatistics(doc->world);
    if (const std::string* out = parsed.Option("-o"))
        if (!SaveLevel("rebuild", *doc, *out))
            return kExitBadInput;
    return kExitOk;
}

} // namespace keldo::tool
