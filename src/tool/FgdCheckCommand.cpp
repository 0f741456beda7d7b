// SPDX-License-Identifier: GPL-2.0-or-later
#include "definitions/DefinitionFile.h"
#include "tool/LevelFiles.h"
#include "tool/Subcommands.h"
#include "tool/ToolCommand.h"

#include <cstdio>

namespace keldo::tool {

// keldo-tool fgd-check FILE.fgd: reads a definition file with its includes as the editor would
// and prints what it defines, or its errors.
int RunFgdCheck(const std::vector<std::string>& args) {
    const ParsedArgs parsed = ParseArgs(args, {}, {});
    parsed.ExpectPositionals(1, "expected one definition file");
    const LoadedDefinitions loaded = ReadDefinitionFile(parsed.positional[0]);
    for (const FgdMessage& m : loaded.messages.All())
        std::fprintf(stderr, "%s\n", m.ToString().c_str());
    if (!loaded.problem.empty() && loaded.messages.ErrorCount() == 0)
        PrintError("fgd-check", loaded.problem);
    if (!loaded.problem.empty() || loaded.messages.ErrorCount() > 0)
        return kExitBadInput;
    const DefinitionSet& set = *loaded.set;
    std::printf("%d classes (%d point, %d solid), %d base classes, %d keys\n",
                set.PointCount() + set.SolidCount(), set.PointCount(), set.SolidCount(), set.BaseCount(),
                set.DeclaredKeyCount());
    return kExitOk;
}

} // namespace keldo::tool
