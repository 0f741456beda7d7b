#include "tool/ToolCommand.h"
#include "tool/ViewsCommands.h"

namespace keldo::tool {

const std::vector<ToolCommand>& Commands() {
    static const std::vector<ToolCommand> commands = {
        {"wad-list", "FILE.wad", "name, width and height of every texture of a WAD2 file", RunWadList},
        {"make-sample-data", "DIR", "write PALETTE.LMP, MYWAD.WAD and example levels into DIR",
         RunMakeSampleData},
    };
    return commands;
}

} // namespace keldo::tool
