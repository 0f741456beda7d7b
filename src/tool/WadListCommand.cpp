// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/Files.h"
#include "textures/Texture.h"
#include "tool/LevelFiles.h"
#include "tool/ToolCommand.h"
#include "tool/ViewsCommands.h"

#include <cstdio>

namespace keldo::tool {

// Prints one row per texture of a WAD2 file, with its name, width and height, to stdout. The count
// of damaged textures goes to stderr, so a listing sent into a pipe holds rows only.
int RunWadList(const std::vector<std::string>& args) {
    if (args.size() != 1)
        throw UsageError{"expected one WAD2 file"};
    CTextureSet set;
    if (!set.LoadWad(args[0])) {
        if (!set.problem.empty())
            return BadInput("wad-list", "cannot read " + set.problem);
        // The load failed without naming a problem, so a second read tells a file that cannot be
        // opened from one that opens but does not parse.
        std::string error;
        if (!ReadWholeFile(args[0], &error))
            return BadInput("wad-list", "cannot open " + error);
        return BadInput("wad-list", "cannot read " + args[0] +
                                        ": not a WAD2 file, or its header or directory lies outside it");
    }
    for (const CTexture& t : set.textures)
        std::printf("%-16s %5d %5d\n", t.name.c_str(), t.width, t.height);
    // Skipped textures do not change the exit code.
    if (set.skippedLumps > 0)
        std::fprintf(stderr, "keldo-tool wad-list: %s: %d damaged texture%s skipped\n", args[0].c_str(),
                     set.skippedLumps, set.skippedLumps == 1 ? "" : "s");
    return kExitOk;
}

} // namespace keldo::tool
