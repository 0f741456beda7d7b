// SPDX-License-Identifier: GPL-2.0-or-later
// The editor's work on the largest map of the corpus, imported as a level: opening its saved
// file, the optimal rebuild and a textured frame from the player's start.

#include "document/Document.h"
#include "entities/Entity.h"
#include "exchange/MapFile.h"
#include "platform/CFormat.h"
#include "platform/Files.h"
#include "textures/Texture.h"
#include "views/RenderContext.h"
#include "support/Corpus.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace keldo {
namespace {

using bench::CorpusFolder;

// The largest corpus map imported into a new level; null when the corpus is absent.
std::unique_ptr<CKELDODoc> ImportedLevel() {
    auto text = ReadWholeFile((CorpusFolder() / "maps" / "lq_e1m5.map").string(), nullptr);
    if (!text)
        return nullptr;
    auto doc = std::make_unique<CKELDODoc>();
    AppendParsedMap(*doc, ParseMapText(*text).map);
    return doc;
}

// A 64 x 64 texture for every name the map's text uses, so that every face is drawn
// textured (the map's own WADs are not in the corpus); the palette is the corpus's.
const CTextureSet& TexturesFor(const std::string& mapText) {
    static CTextureSet set = [&] {
        CTextureSet s;
        s.LoadPalette((CorpusFolder() / "wads" / "palette.lmp").string());
        // Face lines end "NAME [ ..." or "NAME x y r sx sy": the word after the third ")".
        size_t at = 0;
        while ((at = mapText.find(") ", at)) != std::string::npos) {
            const size_t lineStart = mapText.rfind('\n', at) + 1;
            const size_t lineEnd = mapText.find('\n', at);
            const std::string_view line(mapText.data() + lineStart, lineEnd - lineStart);
            at = lineEnd;
            size_t close = 0;
            for (int i = 0; i < 3 && close != std::string::npos; ++i)
                close = line.find(')', i ? close + 1 : 0);
            if (close == std::string::npos || close + 2 >= line.size())
                continue;
            const std::string_view rest = line.substr(close + 2);
            const std::string name(rest.substr(0, rest.find(' ')));
            if (name.empty() || s.FindTexture(name))
                continue;
            CTexture& t = s.textures.emplace_back();
            t.name = name;
            t.width = t.height = 64;
            std::vector<uint8_t> pixels(64 * 64);
            const size_t seed = std::hash<std::string>()(name);
            for (size_t i = 0; i < pixels.size(); ++i)
                pixels[i] = static_cast<uint8_t>((seed + (i % 64) * 7 + (i / 64) * 13) % 224);
            t.pixels = pixels;
        }
        return s;
    }();
    return set;
}

// Read and quick rebuild, as the editor opens a file.
void BM_OpenCorpusLevel(benchmark::State& state) {
    auto doc = ImportedLevel();
    if (!doc) {
        state.SkipWithError("no corpus");
        return;
    }
    const std::string text = doc->SaveText();
    for (auto _ : state) {
        auto opened = CKELDODoc::OpenText(text);
        benchmark::DoNotOptimize(opened->world.root);
    }
    state.counters["file_bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_OpenCorpusLevel)->Unit(benchmark::kMillisecond);

void BM_OptimalRebuildCorpusLevel(benchmark::State& state) {
    auto doc = ImportedLevel();
    if (!doc) {
        state.SkipWithError("no corpus");
        return;
    }
    doc->world.brushList = doc->brushList;
    for (auto _ : state)
        doc->world.OptimalRebuild(nullptr, false);
    doc->world.CollectStatistics();
    state.counters["nodes"] = doc->world.nodeCount;
}
BENCHMARK(BM_OptimalRebuildCorpusLevel)->Unit(benchmark::kMillisecond)->Iterations(3);

// A 1920 x 1080 textured frame from the player start, looking along the level.
void BM_RenderTexturedCorpusLevel(benchmark::State& state) {
    auto mapText = ReadWholeFile((CorpusFolder() / "maps" / "lq_e1m5.map").string(), nullptr);
    auto doc = ImportedLevel();
    if (!doc || !mapText) {
        state.SkipWithError("no corpus");
        return;
    }
    const CTextureSet& textures = TexturesFor(*mapText);
    doc->world.textures = &textures;
    doc->world.brushList = doc->brushList;
    doc->world.QuickRebuild(nullptr, false);
    CRenderContext rc;
    rc.SetViewport(0, 1920, 0, 1080, textures.paletteEntries.data());
    for (const CEntity& e : doc->entities)
        if (e.GetClassname() == "info_player_start")
            rc.eye = e.eOrigin + Vector3{0, 22, 0};
    rc.yaw = 1024; // along the hall the start faces
    rc.ComputeViewMatrix();
    rc.RenderWorld(doc->world, true); // the packed copy of the walk is made from the second frame
    for (auto _ : state) {
        rc.RenderWorld(doc->world, true);
        benchmark::DoNotOptimize(rc.imagePixels.data());
    }
    doc->world.CollectStatistics();
    state.counters["spans"] = rc.spanCount;
    state.counters["nodes"] = doc->world.nodeCount;
}
BENCHMARK(BM_RenderTexturedCorpusLevel)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace keldo
