// SPDX-License-Identifier: GPL-2.0-or-later
#include "document/Document.h"
#include "textures/SampleData.h"
#include "tool/LevelFiles.h"
#include "tool/SampleLevels.h"
#include "tool/ToolCommand.h"
#include "tool/ToolOutput.h"
#include "tool/ViewsCommands.h"

#include <filesystem>

namespace keldo::tool {

// Fills a folder with a palette, a WAD and the sample levels. The folder is created first, then
// the two texture files are written from bytes in memory, then each level is built in a document
// and saved. Every file is reported as soon as it is written, and the first failure ends the run,
// leaving the earlier files in place.
int RunMakeSampleData(const std::vector<std::string>& args) {
    const ParsedArgs parsed = ParseArgs(args, {kQuietFlag}, {});
    parsed.ExpectPositionals(1, "expected one folder");
    const std::filesystem::path dir = parsed.positional[0];
    std::error_code ec;
    // A folder that already exists is no error, so the command can be run again on the same one.
    std::filesystem::create_directories(dir, ec);
    if (ec)
        return BadInput("make-sample-data", "cannot create " + dir.string() + ": " + ec.message());
    struct File {
        const char* name;
        std::string bytes;
        std::string contents;
    };
    const File files[] = {
        {"PALETTE.LMP", SamplePalette(), "256 colours"},
        {"MYWAD.WAD", SampleWad(),
         Counted(static_cast<long long>(SampleTextures().size()), "texture", "textures")},
    };
    for (const File& file : files) {
        const std::string path = (dir / file.name).string();
        if (!WriteOutput("make-sample-data", path, file.bytes))
            return kExitBadInput;
        ReportWritten(parsed, path, file.contents);
    }
    for (const SampleLevel& level : SampleLevels()) {
        // A new document each round keeps one level's brushes and groups out of the next.
        CKELDODoc doc;
        level.build(doc);
        const std::string path = (dir / level.fileName).string();
        if (!SaveLevel("make-sample-data", doc, path))
            return kExitBadInput;
        ReportWritten(parsed, path, LevelContents(doc));
    }
    return kExitOk;
}

} // namespace keldo::tool
