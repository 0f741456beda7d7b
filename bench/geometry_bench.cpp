// SPDX-License-Identifier: GPL-2.0-or-later
#include "geometry/Polygon.h"

#include <benchmark/benchmark.h>
#include <cmath>

namespace {

using namespace keldo;

// Times splitting and classifying a regular polygon against one fixed plane. The vertices lie on a
// circle of radius 64 at z = 0, and the plane's normal has length 1 (0.36 + 0.64).
CKeldoPoly RegularPolygon(int n) {
    CKeldoPoly p;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * M_PI * i / n;
        p.AddVertex({64 * std::cos(a), 64 * std::sin(a), 0});
    }
    return p;
}

void BM_SplitPolygon(benchmark::State& state) {
    const CKeldoPoly source = RegularPolygon(static_cast<int>(state.range(0)));
    const Plane plane{{0.6, 0.8, 0}, -3};
    for (auto _ : state) {
        // SplitPolygon gets its input in front and may overwrite it, so each pass needs a new
        // copy, whose cost is timed too.
        CKeldoPoly front = source, back;
        SplitPolygon(plane, front, back);
        benchmark::DoNotOptimize(front);
        benchmark::DoNotOptimize(back);
    }
}
BENCHMARK(BM_SplitPolygon)->Arg(4)->Arg(16)->Arg(31);

void BM_ClassifyPolygon(benchmark::State& state) {
    const CKeldoPoly source = RegularPolygon(16);
    const Plane plane{{0.6, 0.8, 0}, -3};
    for (auto _ : state)
        benchmark::DoNotOptimize(ClassifyPolygon(plane, source));
}
BENCHMARK(BM_ClassifyPolygon);

} // namespace
