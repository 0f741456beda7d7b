#include "exchange/MapFile.h"
#include "platform/Prompts.h"
#include "tool/LevelFiles.h"
#include "tool/Subcommands.h"
#include "tool/ToolCommand.h"
#include "tool/ToolOutput.h"

namespace keldo::tool {

namespace {

// The import's messages, kept to be printed with the reason; it asks nothing else.
class MessagePrompts : public Prompts {
public:
    std::vector<std::string> messages;
    void MessageBox(const std::string& text) override { messages.push_back(text); }
    std::optional<std::string> OpenFile(const FileDialogOptions&) override { return std::nullopt; }
    std::optional<std::string> SaveFile(const FileDialogOptions&) override { return std::nullopt; }
    std::optional<Colour> ChooseColour(Colour) override { return std::nullopt; }
};

} // namespace

// keldo-tool import-map IN.map [--into LEVEL.kld] -o OUT.kld: the .map file's brushes and
// entities appended to a new level, or to LEVEL.kld as opened, saved as OUT.kld.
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
    MessagePrompts prompts;
    const std::string& in = parsed.positional[0];
    if (!ImportMap(*doc, in, prompts)) {
        const std::string reason =
            prompts.messages.empty() ? "the file cannot be read" : prompts.messages.back();
        return BadInput("import-map", "cannot import " + in + ": " + reason);
    }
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
