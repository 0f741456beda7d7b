// SPDX-License-Identifier: GPL-2.0-or-later
#include "brushes/Brush.h"
#include "brushes/PrimitiveValues.h"

#include <benchmark/benchmark.h>

namespace {

using namespace keldo;

// A placed, turned, scaled and sheared spheroid of 8 x 8 bands: 64 polygons, 3 or 4 vertices each.
void BM_UpdateWorld64(benchmark::State& state) {
    CKeldoBrush brush;
    SpheroidValues values;
    values.verticalBands = 8;
    values.horizontalBands = 8;
    GenerateSpheroid(values, brush);
    // The rotation is written to both rotation and liveRotation, as the placing code in
    // document_bench.cpp does.
    brush.rotation[0] = brush.liveRotation[0] = {512, 256, 128};
    brush.scale[0] = {1.5, 0.75, 2};
    brush.shear[0] = {0.1, 0, 0.2};
    brush.placement.Translate(300, 40, -200);
    for (auto _ : state) {
        brush.UpdateWorld();
        // Only the pointer is kept alive here; the ClobberMemory after it makes the compiler treat
        // the polygons behind it as read, so their writes stay in the timed loop.
        benchmark::DoNotOptimize(brush.worldPolys.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * brush.polyCount);
}
BENCHMARK(BM_UpdateWorld64);

// 100 x 100 bands, solid (10000 polygons) and hollow (20000).
void BM_GenerateSpheroid100(benchmark::State& state) {
    SpheroidValues values;
    values.verticalBands = 100;
    values.horizontalBands = 100;
    values.hollow = static_cast<int>(state.range(0));
    // One brush is generated over and over, so its construction and destruction stay out of the
    // time.
    CKeldoBrush brush;
    for (auto _ : state) {
        GenerateSpheroid(values, brush);
        benchmark::DoNotOptimize(brush.polys.data());
        benchmark::ClobberMemory();
    }
    // Every iteration makes the same count, so the last one's polyCount, 10000 or 20000, holds for
    // all and the rate is in polygons per second.
    state.SetItemsProcessed(state.iterations() * brush.polyCount);
}
BENCHMARK(BM_GenerateSpheroid100)->Arg(0)->Arg(1);

} // namespace
