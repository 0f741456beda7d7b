#include "brushes/Brush.h"
#include "exchange/MapFile.h"
#include "platform/Files.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using namespace keldo;

// The largest map of the corpus beside the repository (KELDO_CORPUS overrides the folder).
std::string LargestCorpusMap() {
    const char* env = std::getenv("KELDO_CORPUS");
    const std::filesystem::path dir =
        env ? std::filesystem::path(env)
            : std::filesystem::path(__FILE__).parent_path() / "../../shared/corpus";
    auto text = ReadWholeFile((dir / "maps" / "lq_e1m5.map").string(), nullptr);
    return text ? *text : std::string();
}

void BuildAll(const ParsedMap& map) {
    auto build = [](const MapBrush& b) {
        CKeldoBrush brush;
        BuildBrushFromFaces(b, brush);
        benchmark::DoNotOptimize(brush.polys.data());
    };
    for (const MapBrush& b : map.world.brushes)
        build(b);
    for (const MapEntity& e : map.entities)
        for (const MapBrush& b : e.brushes)
            build(b);
}

// Reading and cutting every brush of the largest corpus map into polygons.
void BM_ImportLargestCorpusMap(benchmark::State& state) {
    const std::string text = LargestCorpusMap();
    if (text.empty()) {
        state.SkipWithError("no corpus");
        return;
    }
    for (auto _ : state) {
        const MapParseResult r = ParseMapText(text);
        BuildAll(r.map);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ImportLargestCorpusMap)->Unit(benchmark::kMillisecond);

// The reader alone.
void BM_ParseLargestCorpusMap(benchmark::State& state) {
    const std::string text = LargestCorpusMap();
    if (text.empty()) {
        state.SkipWithError("no corpus");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(ParseMapText(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ParseLargestCorpusMap)->Unit(benchmark::kMillisecond);

} // namespace
