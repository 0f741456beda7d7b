#include "brushes/Brush.h"
#include "csg/BspTree.h"
#include "exchange/Export3dm.h"
#include "exchange/MapFile.h"
#include "platform/Files.h"
#include "support/RoomGrid.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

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

void BM_ExportMapRoomLevel(benchmark::State& state) {
    const bench::RoomGrid level(static_cast<int>(state.range(0)));
    size_t bytes = 0;
    for (auto _ : state) {
        std::string out;
        WriteMapText(level.head(), {}, "MYWAD.WAD", out, nullptr);
        bytes = out.size();
    }
    state.counters["map_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ExportMapRoomLevel)->Arg(30)->Arg(60)->Unit(benchmark::kMillisecond);

// The largest corpus map, imported and exported again.
void BM_ExportMapLargestCorpusMap(benchmark::State& state) {
    const std::string text = LargestCorpusMap();
    if (text.empty()) {
        state.SkipWithError("no corpus");
        return;
    }
    const MapParseResult r = ParseMapText(text);
    std::vector<std::unique_ptr<CKeldoBrush>> brushes;
    auto add = [&](const MapBrush& faces) {
        auto& b = *brushes.emplace_back(std::make_unique<CKeldoBrush>());
        BuildBrushFromFaces(faces, b);
        if (brushes.size() > 1) {
            brushes[brushes.size() - 2]->next = &b;
            b.prev = brushes[brushes.size() - 2].get();
        }
    };
    for (const MapBrush& b : r.map.world.brushes)
        add(b);
    for (auto _ : state) {
        std::string out;
        WriteMapText(brushes.front().get(), {}, "MYWAD.WAD", out, nullptr);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_ExportMapLargestCorpusMap)->Unit(benchmark::kMillisecond);

void BM_Export3dmRoomLevel(benchmark::State& state) {
    const bench::RoomGrid level(30);
    CConstructiveBsp world;
    world.brushList = level.head();
    world.QuickRebuild(nullptr, false);
    for (auto _ : state)
        benchmark::DoNotOptimize(Export3dmText(world));
}
BENCHMARK(BM_Export3dmRoomLevel)->Unit(benchmark::kMillisecond);

} // namespace
