#include "tool/Subcommands.h"
#include "tool/ToolCommand.h"
#include "tool/ViewsCommands.h"

namespace keldo::tool {

const std::vector<ToolCommand>& Commands() {
    static const std::vector<ToolCommand> commands = {
        {"new", "OUT.kld", "write a new level (the default scratch box, nothing placed)", RunNew},
        {"info", "LEVEL.kld", "counts of brushes, entities, groups, and the BSP statistics", RunInfo},
        {"rebuild", "LEVEL.kld [--optimal] [--water] [-o OUT.kld]",
         "rebuild the world (quick by default) and print the statistics", RunRebuild},
        {"render",
         "LEVEL.kld -o OUT.png [--view top|side|front|wireframe|solid|texture] [--size WxH] [--eye X,Y,Z] "
         "[--yaw A] [--pitch A] [--zoom Z] [--palette FILE] [--wad FILE] [--optimal] [--water] [--frames N]",
         "draw a view of a level into a PNG image, as the editor draws it", RunRender},
        {"wad-list", "FILE.wad", "name, width and height of every texture of a WAD2 file", RunWadList},
        {"make-sample-data", "DIR", "write PALETTE.LMP, MYWAD.WAD and example levels into DIR",
         RunMakeSampleData},
    };
    return commands;
}

} // namespace keldo::tool
