// SPDX-License-Identifier: GPL-2.0-or-later
#include "csg/BspTree.h"
#include "support/RoomGrid.h"
#include "textures/SampleData.h"
#include "textures/Texture.h"
#include "views/RenderContext.h"

#include <benchmark/benchmark.h>
#include <cstring>
#include <memory>

namespace {

using namespace keldo;
using keldo::bench::RoomGrid;

// The sample palette and WAD, as make-sample-data writes them.
const CTextureSet& Textures() {
    static const CTextureSet set = [] {
        CTextureSet s;
        const std::string palette = SamplePalette(), wad = SampleWad();
        s.LoadPaletteBytes({palette.begin(), palette.end()});
        s.LoadWadBytes({wad.begin(), wad.end()});
        return s;
    }();
    return set;
}

// The n x n room level, its world built by the quick rebuild with textures resolved.
CConstructiveBsp& MakeWorld(int n) {
    auto* grid = new RoomGrid(n); // lives as long as the benchmark program
    auto* world = new CConstructiveBsp;
    world->brushList = grid->head();
    world->textures = &Textures();
    world->QuickRebuild(nullptr, false);
    world->CollectStatistics();
    return *world;
}

CConstructiveBsp& World(int n = 30) {
    if (n == 60) {
        static CConstructiveBsp& large = MakeWorld(60);
        return large;
    }
    static CConstructiveBsp& world = MakeWorld(30);
    return world;
}

// Once per view, at its first sizing: 32 x 256 nearest-colour searches.
void BM_BuildShadeTable(benchmark::State& state) {
    CRenderContext rc;
    rc.SetViewport(0, 4, 0, 4, Textures().paletteEntries.data());
    for (auto _ : state) {
        rc.BuildShadeTable(2.0, 0, 0, 0);
        benchmark::DoNotOptimize(rc.shadeTable);
    }
}
BENCHMARK(BM_BuildShadeTable)->Unit(benchmark::kMillisecond);

// The physical floor of a frame: clearing its image.
void BM_ClearFrame(benchmark::State& state) {
    std::vector<uint8_t> frame(static_cast<size_t>(state.range(0) * state.range(1)));
    for (auto _ : state) {
        std::memset(frame.data(), 0, frame.size());
        benchmark::DoNotOptimize(frame.data());
    }
}

enum class Camera { InsideRoom, AboveLevel };

void Render(benchmark::State& state, bool textured, Camera camera, bool worldChanged = false, int rooms = 30) {
    CConstructiveBsp& world = World(rooms);
    CRenderContext rc;
    rc.SetViewport(0, static_cast<int>(state.range(0)), 0, static_cast<int>(state.range(1)),
                   Textures().paletteEntries.data());
    if (camera == Camera::InsideRoom) {
        // In the middle room, looking along the row of doors and a little aside.
        rc.eye = {15 * 240.0, 0, 15 * 240.0 - 80};
        rc.yaw = 300;
    } else {
        // Above one corner, looking down across the whole grid to the horizon.
        rc.eye = {-400, 1200, -400};
        rc.yaw = -1024;
        rc.pitch = -700;
    }
    rc.ComputeViewMatrix();
    for (auto _ : state) {
        // The first frame after an edit walks the tree itself (the packed copy comes next frame).
        if (worldChanged)
            world.Touch();
        rc.RenderWorld(world, textured);
        benchmark::DoNotOptimize(rc.imagePixels.data());
    }
    state.counters["spans"] = rc.spanCount;
    state.counters["nodes"] = world.nodeCount;
    state.counters["covered_%"] = 100.0 * rc.coveredTotal / (static_cast<double>(rc.width) * rc.height);
}

void BM_RenderFlatInside(benchmark::State& s) {
    Render(s, false, Camera::InsideRoom);
}
void BM_RenderTexturedInside(benchmark::State& s) {
    Render(s, true, Camera::InsideRoom);
}
void BM_RenderFlatAbove(benchmark::State& s) {
    Render(s, false, Camera::AboveLevel);
}
void BM_RenderTexturedAbove(benchmark::State& s) {
    Render(s, true, Camera::AboveLevel);
}

void BM_RenderTexturedInsideAfterEdit(benchmark::State& s) {
    Render(s, true, Camera::InsideRoom, true);
}

// Above the corner of the 60 x 60 room level (10,680 brushes).
void BM_RenderTexturedAboveLargeLevel(benchmark::State& s) {
    Render(s, true, Camera::AboveLevel, false, 60);
}

#define KELDO_FRAME_SIZES ->Args({1280, 720})->Args({1920, 1080})->Unit(benchmark::kMillisecond)
BENCHMARK(BM_ClearFrame) KELDO_FRAME_SIZES;
BENCHMARK(BM_RenderFlatInside) KELDO_FRAME_SIZES;
BENCHMARK(BM_RenderTexturedInside) KELDO_FRAME_SIZES;
BENCHMARK(BM_RenderFlatAbove) KELDO_FRAME_SIZES;
BENCHMARK(BM_RenderTexturedAbove) KELDO_FRAME_SIZES;
BENCHMARK(BM_RenderTexturedInsideAfterEdit)->Args({1920, 1080})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderTexturedAboveLargeLevel)->Args({1920, 1080})->Unit(benchmark::kMillisecond);

} // namespace
