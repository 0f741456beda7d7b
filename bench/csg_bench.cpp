// SPDX-License-Identifier: GPL-2.0-or-later
#include "csg/BspTree.h"
#include "support/RoomGrid.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>

namespace {

using namespace keldo;
using keldo::bench::RoomGrid;

// Peak resident memory of the process so far, in megabytes (run one benchmark per process for
// the figure of that benchmark alone).
double PeakMegabytes() {
    // Zeroed first, so a failing getrusage reports 0.
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    // Linux gives ru_maxrss in kilobytes: 524288 becomes 512.
    return static_cast<double>(u.ru_maxrss) / 1024.0;
}

// Called after the timed loop, so the walk for the statistics costs the benchmark nothing.
// CollectStatistics has to come before the node, visible and coplanar counts are read.
void Report(benchmark::State& state, const RoomGrid& grid, CConstructiveBsp& world) {
    world.CollectStatistics();
    state.counters["brushes"] = static_cast<double>(grid.brushes.size());
    state.counters["nodes"] = world.nodeCount;
    state.counters["visible"] = world.totalCount;
    state.counters["coplanar"] = world.coplanarCount;
    state.counters["peak_MB"] = PeakMegabytes();
}

void BM_QuickRebuild(benchmark::State& state) {
    RoomGrid grid(static_cast<int>(state.range(0)));
    CConstructiveBsp world;
    // The brushes belong to grid, which is declared before world and so outlives it.
    world.brushList = grid.head();
    for (auto _ : state)
        world.QuickRebuild(nullptr, false);
    Report(state, grid, world);
}
BENCHMARK(BM_QuickRebuild)->Arg(10)->Arg(30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuickRebuild)->Arg(60)->Unit(benchmark::kMillisecond)->Iterations(1);

// One room added to the finished level (the Add command on a level of that size).
void BM_ApplyBrush(benchmark::State& state) {
    RoomGrid grid(static_cast<int>(state.range(0)));
    CConstructiveBsp world;
    world.brushList = grid.head();
    // The division is between integers: 10 rooms a side give 240 * 5 + 120 = 1320, 30 give 3720.
    // The same value serves for x and z.
    const double middle = 240.0 * (state.range(0) / 2) + 120;
    auto room = keldo::bench::MakeBox({middle, 32, middle}, {256, 192, 256}, BRUSH_ADD, true, 512);
    room->id = 1000000;
    for (auto _ : state) {
        // The rebuild discards the room applied by the iteration before, so each ApplyBrush meets
        // the same level. It is paused out of the time, which would otherwise be mostly rebuild.
        state.PauseTiming();
        world.QuickRebuild(nullptr, false);
        state.ResumeTiming();
        world.ApplyBrush(*room, room->id);
    }
    // The tree counts include the added room, but "brushes" is the grid's own number without it.
    Report(state, grid, world);
}
// The count is fixed because paused time does not count towards the library's minimum time: left
// to itself it would run very many untimed rebuilds.
BENCHMARK(BM_ApplyBrush)->Arg(10)->Arg(30)->Unit(benchmark::kMicrosecond)->Iterations(20);

void BM_OptimalRebuild(benchmark::State& state) {
    RoomGrid grid(static_cast<int>(state.range(0)));
    CConstructiveBsp world;
    world.brushList = grid.head();
    for (auto _ : state)
        world.OptimalRebuild(nullptr, false);
    Report(state, grid, world);
}
// With a single iteration the rebuild starts from a world that has no tree yet.
BENCHMARK(BM_OptimalRebuild)->Arg(10)->Arg(20)->Arg(30)->Arg(60)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
