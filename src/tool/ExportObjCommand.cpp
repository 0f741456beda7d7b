// SPDX-License-Identifier: GPL-2.0-or-later
#include "exchange/ObjExport.h"
#include "tool/LevelFiles.h"
#include "tool/Subcommands.h"
#include "tool/ToolCommand.h"
#include "tool/ToolOutput.h"

namespace keldo::tool {

// keldo-tool export-obj LEVEL.kld OUT.obj [--wad FILE] [--palette FILE] [--optimal] [--water]
// [-q]: what the editor's Export to OBJ writes, textured from the WAD beside the level or the
// one given.
int RunExportObj(const std::vector<std::string>& args) {
    const ParsedArgs parsed = ParseArgs(args, {"--optimal", "--water", kQuietFlag}, {"--wad", "--palette"});
    parsed.ExpectPositionals(2, "expected a level file and an output file");
    UseTexturesFor(parsed.positional[0], parsed);
    auto doc = LoadLevel("export-obj", parsed.positional[0]);
    if (!doc)
        return kExitBadInput;
    PrintTextureProblems("export-obj", *doc, false); // each missing texture is named below
    RebuildAsAsked(parsed, doc->world);
    const std::string& out = parsed.positional[1];
    std::string error;
    ObjSummary written;
    if (!ExportObj(*doc, out, &written, &error))
        return BadInput("export-obj", error);
    for (const std::string& name : written.missing)
        PrintError("export-obj", "warning: texture " + name + " is in no WAD; mapped as 64 x 64");
    ReportWritten(parsed, out,
                  Counted(written.objects, "object", "objects") + ", " +
                      Counted(written.faces, "face", "faces") + ", " +
                      Counted(written.materials, "material", "materials"));
    return kExitOk;
}

} // namespace keldo::tool
