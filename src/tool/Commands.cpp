#include "tool/Subcommands.h"
#include "tool/ToolCommand.h"

namespace keldo::tool {

const std::vector<ToolCommand>& Commands() {
    static const std::vector<ToolCommand> commands = {
        {"new", "OUT.kld", "write a new level (the default scratch box, nothing placed)", RunNew},
        {"info", "LEVEL.kld", "counts of brushes, entities, groups, and the BSP statistics", RunInfo},
        {"rebuild", "LEVEL.kld [--optimal] [--water] [-o OUT.kld]",
         "rebuild the world (quick by default) and print the statistics", RunRebuild},
    };
    return commands;
}

} // namespace keldo::tool
