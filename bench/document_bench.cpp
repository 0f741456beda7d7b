// Saving and loading levels: the text of the .kld file, and the editor's Open with its rebuild.

#include "document/Document.h"
#include "archive/TextArchive.h"

#include <benchmark/benchmark.h>

namespace keldo {
namespace {

// n x n rooms of 256 x 128 x 256 with 16-unit walls, 240 apart so neighbours share walls, a
// subtractive door through every shared wall and every seventh room turned 45 degrees.
std::unique_ptr<CKELDODoc> RoomLevel(int n) {
    auto doc = std::make_unique<CKELDODoc>();
    auto place = [&](const BoxValues& box, double x, double y, double z, double yaw, int op) {
        CKeldoBrush& b = doc->scratchBrush;
        GenerateBox(box, b);
        b.placement.SetIdentity();
        b.placement.Translate(x, y, z);
        b.position[0] = b.livePosition[0] = {x, y, z};
        b.rotation[0] = b.liveRotation[0] = {yaw, 0, 0};
        doc->OnCommand(op == BRUSH_ADD ? cmd::kAddBrush : cmd::kSubtractBrush);
    };
    BoxValues room;
    room.topX = room.topZ = room.bottomX = room.bottomZ = 256;
    room.height = 128;
    room.wallThickness = 16;
    room.hollow = true;
    BoxValues doorX; // through a wall between rooms side by side in x
    doorX.topX = doorX.bottomX = 48;
    doorX.topZ = doorX.bottomZ = 64;
    doorX.height = 96;
    BoxValues doorZ = doorX;
    std::swap(doorZ.topX, doorZ.topZ);
    std::swap(doorZ.bottomX, doorZ.bottomZ);
    int count = 0;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            place(room, i * 240.0, 0, j * 240.0, (count++ % 7 == 6) ? 1024.0 : 0.0, BRUSH_ADD);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            if (i + 1 < n)
                place(doorX, i * 240.0 + 120, -16, j * 240.0, 0, BRUSH_SUBTRACT);
            if (j + 1 < n)
                place(doorZ, i * 240.0, -16, j * 240.0 + 120, 0, BRUSH_SUBTRACT);
        }
    return doc;
}

void BM_SaveLevel(benchmark::State& state) {
    auto doc = RoomLevel(static_cast<int>(state.range(0)));
    size_t bytes = 0;
    for (auto _ : state) {
        std::string text = doc->SaveText();
        bytes += text.size();
        benchmark::DoNotOptimize(text);
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
    state.counters["brushes"] = doc->CountBrushes();
    state.counters["file_bytes"] = static_cast<double>(doc->SaveText().size());
}
BENCHMARK(BM_SaveLevel)->Arg(10)->Arg(30)->Unit(benchmark::kMillisecond);

void BM_ReadLevelText(benchmark::State& state) {
    const std::string text = RoomLevel(static_cast<int>(state.range(0)))->SaveText();
    for (auto _ : state) {
        CKELDODoc doc;
        TextArchive ar = TextArchive::FromText(text);
        doc.Read(ar);
        benchmark::DoNotOptimize(doc.brushList);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ReadLevelText)->Arg(10)->Arg(30)->Unit(benchmark::kMillisecond);

void BM_OpenLevel(benchmark::State& state) {
    const std::string text = RoomLevel(static_cast<int>(state.range(0)))->SaveText();
    for (auto _ : state) {
        auto doc = CKELDODoc::OpenText(text);
        benchmark::DoNotOptimize(doc->world.root);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_OpenLevel)->Arg(10)->Arg(30)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace keldo
