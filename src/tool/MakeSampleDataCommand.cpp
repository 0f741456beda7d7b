#include "document/Document.h"
#include "platform/Files.h"
#include "textures/SampleData.h"
#include "tool/LevelFiles.h"
#include "tool/SampleLevels.h"
#include "tool/ToolCommand.h"
#include "tool/ViewsCommands.h"

#include <filesystem>

namespace keldo::tool {

int RunMakeSampleData(const std::vector<std::string>& args) {
    if (args.size() != 1)
        throw UsageError{"expected one folder"};
    const std::filesystem::path dir = args[0];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec)
        return BadInput("make-sample-data", "cannot create " + dir.string() + ": " + ec.message());
    const std::pair<const char*, std::string> files[] = {
        {"PALETTE.LMP", SamplePalette()},
        {"MYWAD.WAD", SampleWad()},
    };
    for (const auto& [name, bytes] : files) {
        std::string error;
        if (!WriteFileAtomically((dir / name).string(), bytes, &error))
            return BadInput("make-sample-data", error);
    }
    for (const SampleLevel& level : SampleLevels()) {
        CKELDODoc doc;
        level.build(doc);
        std::string error;
        if (!doc.SaveFile((dir / level.fileName).string(), &error))
            return BadInput("make-sample-data", error);
    }
    return kExitOk;
}

} // namespace keldo::tool
