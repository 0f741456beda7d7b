// SPDX-License-Identifier: GPL-2.0-or-later
// A textured frame of id's e1m1 at 1920 x 1080 from its player start, with its entity brushes
// (doors, triggers, platforms: 94 brushes of its 368 entities) drawn over the world and without
// them: the models must keep the frame within a tenth of the world's alone.

#include "document/Document.h"
#include "exchange/MapFile.h"
#include "platform/Files.h"
#include "textures/Texture.h"
#include "views/LevelCameras.h"
#include "views/RenderContext.h"
#include "support/Corpus.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace keldo {
namespace {

using bench::CorpusFolder;

// e1m1 opened as an imported map is; null when the corpus is absent. Every face name gets a
// 64 x 64 texture of its own (the map's WAD is not in the corpus), so every face is textured.
std::unique_ptr<CKELDODoc> OpenedE1m1() {
    auto text = ReadWholeFile((CorpusFolder() / "maps" / "id_e1m1.map").string(), nullptr);
    if (!text)
        return nullptr;
    auto doc = std::make_unique<CKELDODoc>();
    if (!doc->textures.LoadPalette((CorpusFolder() / "wads" / "palette.lmp").string()))
        return nullptr;
    AppendParsedMap(*doc, ParseMapText(*text).map);
    for (CKeldoBrush* b = doc->brushList; b; b = b->next) {
        b->UpdateWorld();
        for (int i = 0; i < b->polyCount; ++i) {
            const std::string& name = b->worldPolys[static_cast<size_t>(i)].texture.name.str();
            if (name.empty() || doc->textures.FindTexture(name))
                continue;
            CTexture& t = doc->textures.textures.emplace_back();
            t.name = name;
            t.width = t.height = 64;
            std::vector<uint8_t> pixels(64 * 64);
            const size_t seed = std::hash<std::string>()(name);
            for (size_t p = 0; p < pixels.size(); ++p)
                pixels[p] = static_cast<uint8_t>((seed + (p % 64) * 7 + (p / 64) * 13) % 224);
            t.pixels = pixels;
        }
    }
    doc->BuildOpenedWorld();
    return doc;
}

// Argument 0: the world alone (View > Entity Brushes off); 1: with the entity brushes.
void BM_RenderE1m1EntityBrushes(benchmark::State& state) {
    static std::unique_ptr<CKELDODoc> doc = OpenedE1m1();
    if (!doc) {
        state.SkipWithError("no corpus");
        return;
    }
    doc->showEntityBrushes = static_cast<int>(state.range(0));
    CRenderContext rc;
    rc.SetViewport(0, 1920, 0, 1080, doc->textures.paletteEntries.data());
    PlaceAtPlayerStart(rc, *doc);
    rc.ComputeViewMatrix();
    rc.drawType = cmd::kViewTexture;
    doc->DrawTextured(rc); // the packed copy of the walk is made from the second frame
    for (auto _ : state) {
        doc->DrawTextured(rc);
        benchmark::DoNotOptimize(rc.imagePixels.data());
    }
    state.counters["spans"] = rc.spanCount;
    // A sum of the frame's pixels, so that a change meant to leave the frame as it was can be
    // seen to.
    uint64_t sum = 0;
    for (size_t i = 0; i < rc.imagePixels.size(); ++i)
        sum = sum * 31 + rc.imagePixels[i];
    state.counters["frame_sum"] = static_cast<double>(sum % 1000000007u);
}
// Wall time: the world and the models are drawn on the shared pool.
BENCHMARK(BM_RenderE1m1EntityBrushes)->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
} // namespace keldo
