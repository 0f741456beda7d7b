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
        {"export-map", "LEVEL.kld OUT.map [--wad PATH]",
         "write the visible level as a Quake .map file for the level compiler", RunExportMap},
        {"import-map", "IN.map [--into LEVEL.kld] -o OUT.kld",
         "read a Quake .map file into a new or existing level", RunImportMap},
        {"export-3dm", "LEVEL.kld OUT.3dm [--optimal] [--water]",
         "write the world's visible polygons as a .3DM file", RunExport3dm},
        {"compile",
         "LEVEL.kld [--profile NAME] [--qbsp PATH] [--light PATH|none] [--vis PATH|none] [--out DIR]",
         "export the level and run the Quake compilers on it, as the editor's Build does", RunCompile},
        {"render",
         "LEVEL.kld -o OUT.png [--view top|side|front|wireframe|solid|texture] [--size WxH] [--eye X,Y,Z] "
         "[--yaw A] [--pitch A] [--zoom Z] [--palette FILE] [--wad FILE] [--optimal] [--water] [--frames N]",
         "draw a view of a level into a PNG image, as the editor draws it", RunRender},
        {"wad-list", "FILE.wad", "name, width and height of every texture of a WAD2 file", RunWadList},
        {"fgd-check", "FILE.fgd",
         "read an entity definition file with its includes; print its classes and keys, or its errors",
         RunFgdCheck},
        {"make-sample-data", "DIR", "write PALETTE.LMP, MYWAD.WAD and example levels into DIR",
         RunMakeSampleData},
    };
    return commands;
}

} // namespace keldo::tool
