// SPDX-License-Identifier: GPL-2.0-or-later
#include "tool/Subcommands.h"
#include "tool/ToolCommand.h"
#include "tool/ViewsCommands.h"

// The help is laid out as it prints, one option a line.
// clang-format off

// The options every command that writes a file takes, and those of the rebuilds.
#define KELDO_QUIET_OPTION "  -q                say nothing on success (default: print what was written)\n"
// Expands to plain string literals that the compiler joins with those next to it, so no comma may
// stand between this macro and the option texts around it: a comma would start another field of
// the table row. Four commands share it, rebuild, export-3dm, export-obj and render, and an edit
// here changes the help of all of them. The descriptions start at column 20, counting from 0, in
// line with the options written out in the table, and each line ends with its own newline. A
// backslash that continues the macro must be the last character on its line.
#define KELDO_REBUILD_OPTIONS                                                                       \
    "  --optimal         rebuild the world with the optimal rebuild of the BSP manager (default:\n" \
    "                    the quick rebuild the editor runs when it opens a level)\n"                \
    "  --water           build the water brushes into the world too (default: left out)\n"

namespace keldo::tool {

// Holds the table of the tool's subcommands, each row giving the name, the arguments, a one-line
// summary, the function that runs it and, where there are options to explain, their help text. The
// rows only describe the options: a Run function takes the argument list and parses it itself, as
// RunCompile does with --profile, --qbsp, --light, --vis and --out. An option that is added,
// renamed or given another default therefore has to be changed both here and in the command. The
// last field may be left out, as wad-list and fgd-check do.
const std::vector<ToolCommand>& Commands() {
    static const std::vector<ToolCommand> commands = {
        {"new", "OUT.kld [-q]", "write a new level (the default scratch box, nothing placed)", RunNew,
         KELDO_QUIET_OPTION},
        {"info", "LEVEL.kld [--wad FILE]... [--palette FILE]",
         "counts of brushes, entities, groups, the level's bounds and the BSP statistics", RunInfo,
         "  --wad FILE        a WAD2 file of textures besides those the level's \"wad\" key names; may\n"
         "                    be given more than once (default: MYWAD.WAD beside the level or in the\n"
         "                    current folder); textures no WAD holds are named on standard error\n"
         "  --palette FILE    the palette (default: PALETTE.LMP beside the level or in the current\n"
         "                    folder)\n"},
        {"rebuild", "LEVEL.kld [--optimal] [--water] [-o OUT.kld] [-q]",
         "rebuild the world (quick by default) and print the statistics", RunRebuild,
         KELDO_REBUILD_OPTIONS
         "  -o OUT.kld        write the level with the rebuilt world (default: nothing is written)\n"
         KELDO_QUIET_OPTION},
        {"export-map", "LEVEL.kld OUT.map [--wad PATH] [-q]",
         "write the visible level as a Quake .map file for the level compiler", RunExportMap,
         "  --wad PATH        the WAD path written in the world entity, as the compiler will look\n"
         "                    it up (default: MYWAD.WAD)\n" KELDO_QUIET_OPTION},
        {"import-map", "IN.map [--into LEVEL.kld] -o OUT.kld [-q]",
         "read a Quake .map file into a new or existing level, all of it or nothing", RunImportMap,
         "  -o OUT.kld        the level to write (required)\n"
         "  --into LEVEL.kld  append the map to this level (default: to a new level)\n" KELDO_QUIET_OPTION
         "\nA file that cannot be parsed is refused with its line (\"IN.map: line N: expected X\")\n"
         "and nothing is written; what the import leaves out (faces without a plane or touching\n"
         "nothing, brushes that enclose no solid) is a warning with its line on standard error.\n"},
        {"export-3dm", "LEVEL.kld OUT.3dm [--optimal] [--water] [-q]",
         "write the world's visible polygons as a .3DM file", RunExport3dm,
         KELDO_REBUILD_OPTIONS KELDO_QUIET_OPTION},
        {"export-obj", "LEVEL.kld OUT.obj [--wad FILE]... [--palette FILE] [--optimal] [--water] [-q]",
         "write the visible level as a Wavefront .obj with its .mtl and a PNG per texture", RunExportObj,
         "  --wad FILE        a WAD of textures besides those the level's \"wad\" key names; may be\n"
         "                    given more than once (default: MYWAD.WAD beside the level, else in\n"
         "                    the current folder); a texture no WAD holds is mapped as 64 x 64\n"
         "  --palette FILE    the palette of the PNGs (default: PALETTE.LMP beside the level, else\n"
         "                    in the current folder)\n"
         KELDO_REBUILD_OPTIONS KELDO_QUIET_OPTION},
        {"compile",
         "LEVEL.kld [--profile NAME] [--qbsp PATH] [--light PATH|none] [--vis PATH|none] [--out DIR]",
         "export the level and run the Quake compilers on it, as the editor's Build does", RunCompile,
         "  --profile NAME    run this compile profile of the editor's settings (default: the default\n"
         "                    profile, qbsp, light and vis one after another)\n"
         "  --qbsp PATH       the qbsp program, a path or a name on the PATH (default: qbsp)\n"
         "  --light PATH|none the light program, or none to leave it out (default: light)\n"
         "  --vis PATH|none   the vis program, or none to leave it out (default: vis)\n"
         "  --out DIR         the folder of NAME.map and the compiled files (default: the level's)\n"},
        {"render",
         "LEVEL.kld -o OUT.png [--view top|side|front|wireframe|solid|texture] [--size WxH] [--eye X,Y,Z] "
         "[--yaw A] [--pitch A] [--at-player-start] [--zoom Z] [--palette FILE] [--wad FILE]... [--optimal] "
         "[--water] [--frames N] [-q]",
         "draw a view of a level into a PNG image, as the editor draws it", RunRender,
         "  -o OUT.png        the image to write (required)\n"
         "  --view V          top, side, front, wireframe, solid or texture (default: solid)\n"
         "  --size WxH        image size in pixels, each 1 to 16384 (default: 640x480)\n"
         "  --eye X,Y,Z       camera position in world units, editor axes with Y up; the plan views\n"
         "                    are centred on it (default: 0,0,-500)\n"
         "  --yaw A           camera turn about the vertical axis, in 1/8192 of a turn (default: 0,\n"
         "                    looking along +Z)\n"
         "  --pitch A         camera tilt, in 1/8192 of a turn, held within -2048..2048 (default: 0)\n"
         "  --at-player-start a perspective camera at the player start (info_player_start, else the\n"
         "                    first deathmatch, coop or teleport destination), 22 units above it and\n"
         "                    looking along its angle; without one, the whole level from outside.\n"
         "                    --eye, --yaw and --pitch still decide when given (default: the\n"
         "                    camera of --eye, --yaw and --pitch)\n"
         "  --zoom Z          plan view scale in pixels per world unit, at least 0.001 (default: 0.1)\n"
         "  --palette FILE    the palette (default: PALETTE.LMP beside the level, else in the\n"
         "                    current folder)\n"
         "  --wad FILE        a WAD2 file of textures besides those the level's \"wad\" key names; may\n"
         "                    be given more than once, the first holding a name wins (default:\n"
         "                    MYWAD.WAD beside the level, else in the current folder); textures no\n"
         "                    WAD holds are named on standard error\n" KELDO_REBUILD_OPTIONS
         "  --frames N        draw N times and print the best and the median milliseconds per frame\n"
         "                    (default: draw once, print no times)\n" KELDO_QUIET_OPTION},
        {"wad-list", "FILE.wad", "name, width and height of every texture of a WAD2 file", RunWadList},
        {"fgd-check", "FILE.fgd",
         "read an entity definition file with its includes; print its classes and keys, or its errors",
         RunFgdCheck},
        {"make-sample-data", "DIR [-q]", "write PALETTE.LMP, MYWAD.WAD and example levels into DIR",
         RunMakeSampleData, KELDO_QUIET_OPTION},
    };
    // The table is a static local, built on the first call and kept until the program ends, so
    // callers may hold on to the reference or to a row in it. Being const, it cannot gain or lose
    // rows while someone walks through it.
    return commands;
}
// clang-format on

} // namespace keldo::tool
