// SPDX-License-Identifier: GPL-2.0-or-later
// Saving and loading levels: the text of the .kld file, and the editor's Open with its rebuild.

#include "document/Document.h"
#include "archive/TextArchive.h"
#include "entities/Entity.h"
#include "support/RoomGrid.h"

#include <string>
#include <string_view>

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

// Reads text into a fresh document once per iteration.
void ReadEachIteration(benchmark::State& state, const std::string& text) {
    for (auto _ : state) {
        CKELDODoc doc;
        TextArchive ar = TextArchive::FromText(text);
        doc.Read(ar);
        benchmark::DoNotOptimize(doc.brushList);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_ReadLevelText(benchmark::State& state) {
    ReadEachIteration(state, RoomLevel(static_cast<int>(state.range(0)))->SaveText());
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

// The generated 60 x 60 room level (10,680 brushes, as bench::RoomGrid makes it) as a saved
// level: its brushes appended to a document whose world is then built as Open builds it.
const std::string& LargeRoomLevelText() {
    static const std::string text = [] {
        const bench::RoomGrid grid(60);
        CKELDODoc doc;
        for (const auto& b : grid.brushes)
            doc.AppendBrush(*b);
        doc.BuildOpenedWorld();
        return doc.SaveText();
    }();
    return text;
}

void BM_OpenLargeRoomLevel(benchmark::State& state) {
    const std::string& text = LargeRoomLevelText();
    for (auto _ : state) {
        auto doc = CKELDODoc::OpenText(text);
        benchmark::DoNotOptimize(doc->world.root);
    }
    state.counters["file_bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_OpenLargeRoomLevel)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_SaveLargeRoomLevel(benchmark::State& state) {
    auto doc = CKELDODoc::OpenText(LargeRoomLevelText());
    for (auto _ : state) {
        std::string text = doc->SaveText();
        benchmark::DoNotOptimize(text);
    }
    state.counters["brushes"] = doc->CountBrushes();
}
BENCHMARK(BM_SaveLargeRoomLevel)->Unit(benchmark::kMillisecond)->Iterations(3);

// How a saved level is damaged: lines dropped as a broken writer or an editing accident would.
enum class Damage {
    EndLines,        // every end line
    EndLinesAndKeys, // and one optional key of every record
    HeadersOnly,     // all but the record headers and the list counts: many tiny records
};

std::string Damaged(const std::string& saved, Damage damage) {
    std::string out;
    size_t begin = 0;
    while (begin < saved.size()) {
        const size_t end = saved.find('\n', begin) + 1;
        const std::string_view line(saved.data() + begin, end - begin);
        bool keep = !line.starts_with("End ");
        if (damage == Damage::EndLinesAndKeys)
            keep = keep && !line.starts_with("PTexData") && !line.starts_with("Scl") &&
                   !line.starts_with("eFlags") && !line.starts_with("gCol");
        if (damage == Damage::HeadersOnly)
            keep = keep && (line.starts_with("CKeldoBrush") || line.starts_with("CEntity") ||
                            line.starts_with("CBGroup") || line.starts_with("Class ") ||
                            line.starts_with("BrushCount") || line.starts_with("EntCount") ||
                            line.starts_with("GroupCount"));
        if (keep)
            out.append(line);
        begin = end;
    }
    return out;
}

// A damaged level of about `bytes` bytes: boxes in a row, each with a light of three pairs and
// a group.
std::string DamagedLevelText(size_t bytes, Damage damage) {
    auto text = [damage](int units) {
        CKELDODoc doc;
        for (int i = 0; i < units; ++i) {
            CKeldoBrush& b = doc.scratchBrush;
            GenerateBox(BoxValues(), b);
            b.placement.SetIdentity();
            b.placement.Translate(i * 300.0, 0, 0);
            b.position[0] = b.livePosition[0] = {i * 300.0, 0, 0};
            doc.AppendBrush(b);
            CEntity light;
            light.AddPair("classname", "light");
            light.AddPair("origin", std::to_string(i * 300) + " 0 64");
            light.AddPair("light", "300");
            doc.AppendEntity(light);
            CBGroup group;
            group.gName = "group " + std::to_string(i);
            doc.AppendGroup(group);
        }
        // Headers alone keep no world record: its rebuild would only slow the set-up.
        doc.world.brushList = doc.brushList;
        if (damage != Damage::HeadersOnly)
            doc.world.QuickRebuild(nullptr, false);
        return Damaged(doc.SaveText(), damage);
    };
    const size_t perUnit = text(2).size() - text(1).size();
    return text(static_cast<int>(bytes / perUnit));
}

// Reading a damaged file takes time in proportion to its size: about the same bytes per second
// at 64 KB and at 1 MB, whatever lines are missing.
void BM_ReadDamagedLevel(benchmark::State& state) {
    const std::string text =
        DamagedLevelText(static_cast<size_t>(state.range(0)), static_cast<Damage>(state.range(1)));
    ReadEachIteration(state, text);
    state.counters["file_bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_ReadDamagedLevel)
    ->ArgsProduct({{64 << 10, 1 << 20},
                   {static_cast<int>(Damage::EndLines), static_cast<int>(Damage::EndLinesAndKeys),
                    static_cast<int>(Damage::HeadersOnly)}})
    ->ArgNames({"bytes", "damage"})
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace keldo
