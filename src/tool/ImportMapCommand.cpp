// SPDX-License-Identifier: GPL-2.0-or-later
#include "exchange/MapFile.h"

#include "tool/LevelFiles.h"
#include "tool/Subcommands.h"
#include "tool/ToolCommand.h"
#include "tool/ToolOutput.h"
#include <cstdio>

namespace keldo::tool {

// keldo-tool import-map IN.map [--into LEVEL.kld] -o OUT.kld: the .map file's brushes and
// entities appended to a new level, or to LEVEL.kld as opened, saved as OUT.kld; all of the
// file or nothing. What the import leaves out is a line on standard error each.
int RunImportMap(const std::vector<std::string>& args) {
    const ParsedArgs parsed = ParseArgs(args, {kQuietFlag}, {"--into", "-o"});
    parsed.ExpectPositionals(1, "expected one .map file");
    const std::string& out = parsed.RequiredOption("-o", "-o OUT.kld is required");
    std::unique_ptr<CKELDODoc> doc;
    const std::string* into = parsed.Option("--into");
    if (into) {
        doc = LoadLevel("import-map", *into, WorldUse::NotNeeded);
        if (!doc)
            return kExitBadInput;
    } else {
        doc = std::make_unique<CKELDODoc>();
        doc->OnNewDocument();
    }
    const int brushesBefore = doc->CountBrushes();
    const size_t entitiesBefore = doc->entities.size();
    const std::string& in = parsed.positional[0];
    std::string error;
    std::vector<MapWarning> warnings;
    if (!ImportMap(*doc, in, &error, &warnings))
        return BadInput("import-map",
                        "cannot import " + (error.empty() ? in + ": the file cannot be read" : error));
    for (const MapWarning& w : warnings)
        std::fprintf(stderr, "%s\n", FormatMapWarning(in, w).c_str());
    if (!SaveLevel("import-map", *doc, out))
        return kExitBadInput;
    ReportWritten(
        parsed, out,
        Counted(doc->CountBrushes() - brushesBefore, "brush", "brushes") + ", " +
            Counted(static_cast<long long>(doc->entities.size() - entitiesBefore), "entity", "entities") +
            " imported from " + in + (into ? " into " + *into : ""));
    return kExitOk;
}

} // namespace keldo::tool
