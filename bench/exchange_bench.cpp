// SPDX-License-Identifier: GPL-2.0-or-later
#include "brushes/Brush.h"
#include "csg/BspTree.h"
#include "exchange/Export3dm.h"
#include "exchange/MapFile.h"
#include "geometry/ViewAxes.h"
#include "platform/Files.h"
#include "support/RoomGrid.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace {

using namespace keldo;

// The largest map of the corpus beside the repository (KELDO_CORPUS overrides the folder).
std::string LargestCorpusMap() {
    // A variable that is set is taken as it is; the folder relative to this source file is used
    // only when it is unset.
    const char* env = std::getenv("KELDO_CORPUS");
    const std::filesystem::path dir =
        env ? std::filesystem::path(env)
            : std::filesystem::path(__FILE__).parent_path() / "../../shared/corpus";
    auto text = ReadWholeFile((dir / "maps" / "lq_e1m5.map").string(), nullptr);
    // A file that cannot be read and an empty one both come back as an empty string, which the
    // callers test to skip their benchmark.
    return text ? *text : std::string();
}

// Builds world and entity brushes alike, each into a temporary brush, so the time includes making
// and destroying it. No tree is built and the brushes are not linked.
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
    // Counts the bytes of the input text, as the reader's benchmark below does, so the two rates
    // compare directly and their difference is the cutting of polygons.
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
    // Appends a brush and links it both ways to the one before; the first has no neighbour to
    // link. The brushes are held by pointer because the links are raw addresses, which must stay
    // valid when the vector grows.
    auto add = [&](const MapBrush& faces) {
        auto& b = *brushes.emplace_back(std::make_unique<CKeldoBrush>());
        BuildBrushFromFaces(faces, b);
        if (brushes.size() > 1) {
            brushes[brushes.size() - 2]->next = &b;
            b.prev = brushes[brushes.size() - 2].get();
        }
    };
    // Only the world's brushes are exported here; those of the entities are left out, unlike in
    // BuildAll.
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
    // The export takes the world and not the brush list, so the tree is built once beforehand,
    // outside the time.
    world.QuickRebuild(nullptr, false);
    for (auto _ : state)
        benchmark::DoNotOptimize(Export3dmText(world));
}
BENCHMARK(BM_Export3dmRoomLevel)->Unit(benchmark::kMillisecond);

} // namespace

namespace {

// The face of a .map brush tangent to a sphere of the radius at the unit direction n.
MapFace TangentFace(const Vector3& n, double radius) {
    const Vector3 p = n * radius;
    // Any axis not close to n will do: crossing n with a nearly parallel one would give a vector
    // too short to normalise well. At the poles, where n.y is 1 or -1, x is taken instead of y.
    const Vector3 a = std::fabs(n.y) < 0.9 ? Vector3{0, 1, 0} : Vector3{1, 0, 0};
    Vector3 u = Cross(a, n);
    u = u * (1.0 / Length(u));
    // Already of unit length, since n and u are unit vectors at right angles.
    const Vector3 v = Cross(n, u);
    MapFace f;
    // The order of the points sets which way the face looks: u cross v is n, so the normal by the
    // right-hand rule points out of the brush. Swapping the last two points would turn the face
    // inwards.
    f.points[0] = p;
    f.points[1] = p + u * 64.0;
    f.points[2] = p + v * 64.0;
    f.texture = "tech05_1";
    return f;
}

// Another editor's fine sphere of radius 256 and about the given faces: the planes touching
// it in bands of latitude and longitude, closed by a face at each pole, or (spiral) at points
// spread evenly over it along a golden-angle spiral.
MapBrush FineSphere(int faces, bool spiral) {
    MapBrush b;
    if (!spiral) {
        // Solves faces = 2 * bands * (bands - 1) + 2 for bands and rounds. For 100 faces that is
        // 0.5 + sqrt(49.25) = 7.52, so 8 bands and 2 * 8 * 7 + 2 = 114 faces; 400 gives 15 bands
        // and 422 faces.
        const int bands = static_cast<int>(std::lround(0.5 + std::sqrt(0.25 + 0.5 * (faces - 2))));
        // Starts at 1 and stops short of bands because at theta 0 and pi every phi gives the same
        // normal, which would repeat one plane 2 * bands times. The poles get their single faces
        // after the loop.
        for (int i = 1; i < bands; ++i) {
            const double theta = std::numbers::pi * i / bands;
            for (int j = 0; j < 2 * bands; ++j) {
                const double phi = std::numbers::pi * j / bands;
                b.faces.push_back(TangentFace(
                    {std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)},
                    256.0));
            }
        }
        b.faces.push_back(TangentFace({0, 1, 0}, 256.0));
        b.faces.push_back(TangentFace({0, -1, 0}, 256.0));
        return b;
    }
    const double golden = std::numbers::pi * (3.0 - std::sqrt(5.0));
    for (int i = 0; i < faces; ++i) {
        // Equal steps in y cut a sphere into rings of equal area, which keeps the points even. The
        // half step keeps y off the poles: with 100 faces it runs from 0.99 to -0.99, so r is
        // never 0.
        const double y = 1.0 - 2.0 * (i + 0.5) / faces;
        const double r = std::sqrt(1.0 - y * y);
        b.faces.push_back(TangentFace({r * std::cos(golden * i), y, r * std::sin(golden * i)}, 256.0));
    }
    return b;
}

MapBrush Box(const Vector3& lo, const Vector3& hi) {
    MapBrush b;
    for (int axis = 0; axis < 3; ++axis)
        for (int side = 0; side < 2; ++side) {
            Vector3 n;
            (axis == 0 ? n.x : axis == 1 ? n.y : n.z) = side ? 1.0 : -1.0;
            // TangentFace wants the distance along the outward normal, so the low side is negated:
            // lo.x = 100 gives n = (-1, 0, 0) and at = -100, whose product puts the plane back at
            // x = 100.
            const double at = side ? Component(hi, axis) : -Component(lo, axis);
            b.faces.push_back(TangentFace(n, at));
        }
    return b;
}

// A fine sphere of about the given faces (in bands, or along a spiral) exported alone, and
// with a box carving a notch out of it, which needs the convex decomposition.
void BM_ExportFineSphere(benchmark::State& state) {
    CKeldoBrush sphere, notch;
    BuildBrushFromFaces(FineSphere(static_cast<int>(state.range(0)), state.range(2) != 0), sphere);
    if (state.range(1)) {
        // The box starts inside the sphere at x = 100 and ends at 400, beyond the radius of 256,
        // so it cuts a notch open to the surface and not a closed hole.
        BuildBrushFromFaces(Box({100, -64, -64}, {400, 64, 64}), notch);
        notch.operation = BRUSH_SUBTRACT;
        // The subtraction comes after the sphere in the list. Without the carved argument notch
        // stays unlinked and the sphere is exported alone.
        sphere.next = &notch;
        notch.prev = &sphere;
    }
    std::string out;
    for (auto _ : state) {
        // Emptied in each iteration, so the size and blocks counted after the loop are those of
        // one export.
        out.clear();
        if (!WriteMapText(&sphere, {}, "MYWAD.WAD", out, nullptr))
            state.SkipWithError("export refused");
    }
    // The polygons really built, since the banded sphere only comes near the number asked for.
    state.counters["faces"] = sphere.polyCount;
    state.counters["map_bytes"] = static_cast<double>(out.size());
    state.counters["blocks"] = static_cast<double>(CountMapBlocks(out).brushes);
}
// Twelve runs, one for each combination; the order of the lists is that of state.range(0), (1) and
// (2).
BENCHMARK(BM_ExportFineSphere)
    ->ArgsProduct({{100, 400, 1600}, {0, 1}, {0, 1}})
    ->ArgNames({"about", "carved", "spiral"})
    ->Unit(benchmark::kMillisecond);

} // namespace
