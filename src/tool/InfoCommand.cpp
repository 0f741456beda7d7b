// SPDX-License-Identifier: GPL-2.0-or-later
#include "tool/LevelFiles.h"
#include "tool/Subcommands.h"
#include "tool/ToolCommand.h"
#include "views/LevelCameras.h"

#include <cstdio>

namespace keldo::tool {

// keldo-tool info LEVEL.kld: what the level holds, and the statistics of its world after the
// quick rebuild of the editor's Open.
int RunInfo(const std::vector<std::string>& args) {
    const ParsedArgs parsed = ParseArgs(args, {}, {"--wad", "--palette"});
    parsed.ExpectPositionals(1, "expected one level file");
    UseTexturesFor(parsed.positional[0], parsed);
    auto doc = LoadLevel("info", parsed.positional[0], WorldUse::NotNeeded);
    if (!doc)
        return kExitBadInput;
    PrintTextureProblems("info", *doc);
    int brushes = 0, subtractive = 0, water = 0, entityBrushes = 0;
    for (const CKeldoBrush* b = doc->brushList; b; b = b->next) {
        ++brushes;
        subtractive += b->operation == BRUSH_SUBTRACT;
        water += b->IsWater();
        entityBrushes += doc->EntityOf(*b) >= 0;
    }
    std::printf("Brushes: %d\n", brushes);
    std::printf("Subtractive Brushes: %d\n", subtractive);
    std::printf("Water Brushes: %d\n", water);
    std::printf("Entity Brushes: %d\n", entityBrushes);
    std::printf("Entities: %d\n", static_cast<int>(doc->entities.size()));
    std::printf("Groups: %d\n", static_cast<int>(doc->groups.size()));
    // The box of every placed brush and point entity, in the editor's axes (y up).
    if (const auto box = LevelBounds(*doc))
        std::printf("Bounds: %g %g %g %g %g %g\n", box->lo.x, box->lo.y, box->lo.z, box->hi.x, box->hi.y,
                    box->hi.z);
    else
        std::printf("Bounds: none\n");
    PrintStatistics(doc->world);
    return kExitOk;
}

} // namespace keldo::tool
