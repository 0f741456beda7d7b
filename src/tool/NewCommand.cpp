#include "tool/LevelFiles.h"
#include "tool/Subcommands.h"
#include "tool/ToolCommand.h"

namespace keldo::tool {

// keldo-tool new OUT.kld: the level a new document starts as (the default box, nothing placed).
int RunNew(const std::vector<std::string>& args) {
    const ParsedArgs parsed = ParseArgs(args, {}, {});
    parsed.ExpectPositionals(1, "expected one output file");
    CKELDODoc doc;
    doc.OnNewDocument();
    return SaveLevel("new", doc, parsed.positional[0]) ? kExitOk : kExitBadInput;
}

} // namespace keldo::tool
