#include "document/Document.h"
#include "platform/Files.h"
#include "textures/SampleData.h"
#include "tool/SampleLevels.h"
#include "tool/ToolCommand.h"
#include "tool/ViewsCommands.h"

#include <cstdio>
#include <filesystem>

namespace keldo::tool {

int RunMakeSampleData(const std::vector<std::string>& args) {
    if (args.size() != 1)
        throw UsageError{"expected one folder"};
    const std::filesystem::path dir = args[0];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "keldo-tool make-sample-data: cannot create %s: %s\n", dir.c_str(),
                     ec.message().c_str());
        return kExitBadInput;
    }
    const std::pair<const char*, std::string> files[] = {
        {"PALETTE.LMP", SamplePalette()},
        {"MYWAD.WAD", SampleWad()},
    };
    for (const auto& [name, bytes] : files) {
        std::string error;
        if (!WriteFileAtomically((dir / name).string(), bytes, &error)) {
            std::fprintf(stderr, "keldo-tool make-sample-data: %s\n", error.c_str());
            return kExitBadInput;
        }
    }
    for (const SampleLevel& level : SampleLevels()) {
        CKELDODoc doc;
        level.build(doc);
        std::string error;
        if (!doc.SaveFile((dir / level.fileName).string(), &error)) {
            std::fprintf(stderr, "keldo-tool make-sample-data: %s\n", error.c_str());
            return kExitBadInput;
        }
    }
    return kExitOk;
}

} // namespace keldo::tool
