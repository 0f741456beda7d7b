#include "textures/SampleData.h"
#include "views/RenderContext.h"

#include <benchmark/benchmark.h>
#include <cstring>

namespace {

using namespace keldo;

std::array<PaletteEntry, 256> SamplePaletteEntries() {
    const std::string raw = SamplePalette();
    std::array<PaletteEntry, 256> p{};
    for (int i = 0; i < 256; ++i)
        p[i] = {static_cast<uint8_t>(raw[3 * i + 2]), static_cast<uint8_t>(raw[3 * i + 1]),
                static_cast<uint8_t>(raw[3 * i]), 0};
    return p;
}

// Once per view, at its first sizing: 32 x 256 nearest-colour searches.
void BM_BuildShadeTable(benchmark::State& state) {
    CRenderContext rc;
    const auto palette = SamplePaletteEntries();
    rc.SetViewport(0, 4, 0, 4, palette.data());
    for (auto _ : state) {
        rc.BuildShadeTable(2.0, 0, 0, 0);
        benchmark::DoNotOptimize(rc.shadeTable);
    }
}
BENCHMARK(BM_BuildShadeTable)->Unit(benchmark::kMillisecond);

} // namespace
