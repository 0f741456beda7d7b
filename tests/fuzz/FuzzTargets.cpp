// SPDX-License-Identifier: GPL-2.0-or-later
#include "fuzz/FuzzTargets.h"

#include "archive/TextArchive.h"
#include "csg/RebuildLimits.h"
#include "definitions/ClassLook.h"
#include "definitions/DefinitionFile.h"
#include "document/Document.h"
#include "exchange/Export3dm.h"
#include "exchange/MapFile.h"
#include "platform/DeviceContext.h"
#include "platform/Files.h"
#include "settings/GlobalSettings.h"
#include "textures/SampleData.h"
#include "views/RenderContext.h"
#include "views/ViewDrawing.h"
#include "views/ViewState.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>
#include <utility>

namespace keldo::fuzz {

namespace {

// Draws nothing: the rasteriser's own frame is what the render entry exercises.
class NullDeviceContext : public DeviceContext {
public:
    // Hands back the pen that was selected before, so drawing code can restore it;
    // SetViewportOrigin does the same with the origin.
    Pen SelectPen(const Pen& pen) override { return std::exchange(pen_, pen); }
    void MoveTo(int, int) override {}
    void LineTo(int, int) override {}
    void FillRect(const Rect&, Colour) override {}
    void FrameRect(const Rect&, Colour) override {}
    void DrawLabel(int, int, std::string_view, Colour) override {}
    // A fixed cell of 6 by 10 per character, so "light" measures 30 by 10 and layout code has real
    // sizes to work with.
    Size LabelSize(std::string_view text) const override { return {6 * static_cast<int>(text.size()), 10}; }
    void DrawDragRect(const Rect&, const Rect*, int) override {}
    Point SetViewportOrigin(const Point& origin) override { return std::exchange(origin_, origin); }
    bool PtVisible(int x, int y) const override { return x >= 0 && y >= 0 && x < kWidth && y < kHeight; }
    Size ClientSize() const override { return {kWidth, kHeight}; }
    void CopyIndexedImage(const uint8_t*, int, int, const PaletteEntry*, int, int) override {}

    // RenderLevel sets up its viewport with the same numbers, so frame and device agree in size.
    static constexpr int kWidth = 80, kHeight = 60;

private:
    Pen pen_;
    Point origin_;
};

// The length is passed along, so zero bytes inside the input do not cut the text short.
std::string Text(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

// These hold paths, not contents. The file behind definitions is written by ReadDefinitions on
// each run, so Prepare must have run first.
std::string samplePalette, sampleWad, definitions; // files made by Prepare

// Levels made by the entries load no textures but the render entry's.
void WithoutTextures() {
    // The settings outlive a run and RenderLevel fills them in; without clearing, a result would
    // depend on which entry ran before.
    Globals().palettePath.clear();
    Globals().wadPath.clear();
}

std::unique_ptr<CKELDODoc> Open(const uint8_t* data, size_t size) {
    try {
        return CKELDODoc::OpenText(Text(data, size), "fuzz.kld");
    } catch (const ArchiveError&) {
        // ArchiveError is the ordinary answer to broken input and becomes null. Other exceptions
        // pass through and show up as faults.
        return nullptr;
    }
}

} // namespace

void Prepare() {
    // Set before any input runs: 256 << 20 is 268435456, and the budget below is a quarter of
    // that.
    Globals().bspMemoryBudget = uint64_t{256} << 20;
    Globals().wadMemoryBudget = uint64_t{64} << 20;
    // The process id in the name keeps fuzzers running side by side out of each other's files.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("keldo-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    samplePalette = (dir / "PALETTE.LMP").string();
    sampleWad = (dir / "MYWAD.WAD").string();
    definitions = (dir / "fuzz.fgd").string();
    const auto base = ReadWholeFile(KELDO_FGD_FIXTURES "/keldo_base.fgd", nullptr);
    if (!base || !WriteFileAtomically(samplePalette, SamplePalette(), nullptr) ||
        !WriteFileAtomically(sampleWad, SampleWad(), nullptr) ||
        !WriteFileAtomically((dir / "keldo_base.fgd").string(), *base, nullptr))
        std::abort();
    // Removed when the process ends, however the fuzzer ends it.
    static struct Cleanup {
        std::filesystem::path dir;
        ~Cleanup() {
            std::error_code ec;
            // The form with an error code reports failure through ec, so a failed removal does not
            // throw out of the destructor.
            std::filesystem::remove_all(dir, ec);
        }
    } cleanup{dir};
}

void OpenLevel(const uint8_t* data, size_t size) {
    WithoutTextures();
    if (auto doc = Open(data, size))
        (void)doc->SaveText();
}

void ImportMap(const uint8_t* data, size_t size) {
    WithoutTextures();
    const MapParseResult parsed = ParseMapText(Text(data, size));
    if (!parsed.ok)
        return;
    CKELDODoc doc;
    AppendParsedMap(doc, parsed.map);
    try {
        doc.world.QuickRebuild(nullptr, false);
    } catch (const BrushError&) {
        // The rebuild may have stopped halfway. Clearing the world lets both exports below go on
        // with an empty tree.
        doc.world.Clear();
    }
    std::string map, error;
    ExportMapText(doc, map, &error);
    (void)Export3dmText(doc.world);
}

void LoadWad(const uint8_t* data, size_t size) {
    CTextureSet set;
    set.LoadWadBytes(std::vector<uint8_t>(data, data + size), "fuzz.wad");
    unsigned sum = 0;
    // Reads the last and first pixel, (31, 15) and (0, 0) for a 32 by 16 texture, so that a size
    // out of step with the stored pixels is put to use.
    for (const CTexture& t : set.textures)
        sum += t.Pixel(t.width - 1, t.height - 1) + t.Pixel(0, 0);
    // The volatile store keeps the compiler from dropping the pixel reads as unused.
    volatile unsigned seen = sum;
    (void)seen;
}

void LoadPalette(const uint8_t* data, size_t size) {
    CTextureSet set;
    set.LoadPaletteBytes(std::vector<uint8_t>(data, data + size));
    CRenderContext context;
    context.SetViewport(0, 16, 0, 16, set.paletteEntries.data());
}

void RenderLevel(const uint8_t* data, size_t size) {
    // Both paths must be set before Open, as textures are loaded along with the level.
    Globals().palettePath = samplePalette;
    Globals().wadPath = sampleWad;
    auto doc = Open(data, size);
    if (!doc)
        return;
    NullDeviceContext dc;
    ViewState view;
    view.renderer.SetViewport(0, NullDeviceContext::kWidth, 0, NullDeviceContext::kHeight,
                              doc->textures.paletteEntries.data());
    // One ViewState serves all six types, so what one kind of view leaves behind is carried into
    // the next.
    for (int type : {cmd::kViewTop, cmd::kViewSide, cmd::kViewFront, cmd::kView3dWireframe, cmd::kViewSolid,
                     cmd::kViewTexture}) {
        view.viewType = type;
        DrawView(view, *doc, dc);
        DrawView(view, *doc, dc); // the second frame of a world walks its packed copy
    }
}

void ReadDefinitions(const uint8_t* data, size_t size) {
    {
        // Written plainly, not through a temporary file: this is the fuzzer's own scratch file.
        std::ofstream out(definitions, std::ios::binary | std::ios::trunc);
        // The stream closes at the end of this block, which puts the bytes in the file before
        // ReadDefinitionFile opens it.
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    const LoadedDefinitions loaded = ReadDefinitionFile(definitions);
    // The names are fixed whatever the input defines, so lookups of unknown classes and of an
    // empty name are run too.
    for (const char* classname : {"light", "info_player_start", "func_door", "worldspawn", ""})
        (void)LookOfClass(*loaded.set, classname);
}

const std::vector<Target>& Targets() {
    // Built on the first call and kept, so pointers from FindTarget stay valid. CorpusReplay uses
    // the same names for its seed directories.
    static const std::vector<Target> targets = {
        {"kld", OpenLevel},     {"map", ImportMap},      {"wad", LoadWad},
        {"palette", LoadPalette}, {"render", RenderLevel}, {"fgd", ReadDefinitions},
    };
    return targets;
}

const Target* FindTarget(std::string_view name) {
    for (const Target& t : Targets())
        if (name == t.name)
            return &t;
    // An unknown name gives null: the fuzzer's start-up aborts on it and the replay test fails.
    return nullptr;
}

} // namespace keldo::fuzz
