// SPDX-License-Identifier: GPL-2.0-or-later
#include "brushes/Brush.h"
#include "exchange/MapFile.h"
#include "platform/Files.h"
#include "support/TestSupport.h"

#include "CorpusMaps.h"
#include "SolidChecks.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace keldo {
namespace {

// Runs the map reader and the face cutting over the corpus maps, once as they stand and once with
// random damage. The first test parses a map, compares its entity and brush totals with a separate
// count of the blocks in the same text, then cuts each brush into polygons and counts those that
// do not close. The second keeps the smaller maps as source texts, edits copies of them and sends
// what the reader returns through the same cutting, where finishing is the whole expectation. Both
// take the skip path when the corpus is empty.
TEST(MapCorpus, EveryMapImportsWithItsCountsAndClosedConvexBrushes) {
    const auto maps = test::CorpusMaps();
    if (maps.empty())
        KELDO_SKIP_UNLESS_CI("no corpus");
    for (const auto& path : maps) {
        std::string error;
        const auto text = ReadWholeFile(path.string(), &error);
        ASSERT_TRUE(text) << error;
        const MapParseResult r = ParseMapText(*text);
        ASSERT_TRUE(r.ok) << path;
        const test::BlockCount expected = test::CountBlocks(*text);
        // The world's brushes are held apart from the entities' own, while the expected total
        // covers both, so the two are added up.
        int brushes = static_cast<int>(r.map.world.brushes.size());
        for (const MapEntity& e : r.map.entities)
            brushes += static_cast<int>(e.brushes.size());
        EXPECT_EQ(static_cast<int>(r.map.entities.size()), expected.entities) << path;
        EXPECT_EQ(brushes, expected.brushes) << path;

        int open = 0, skippedFaces = 0;
        auto check = [&](const MapBrush& b) {
            CKeldoBrush brush;
            FaceCutReport report;
            BuildBrushFromFaces(b, brush, &report);
            skippedFaces += report.collinear + report.redundant;
            // The store may hold more entries than the brush uses, so only the first polyCount of
            // them are copied.
            const std::vector<CKeldoPoly> polys(brush.polys.begin(), brush.polys.begin() + brush.polyCount);
            // An empty text means that no problem was found; other texts count the brush as open.
            if (!test::ClosedConvexProblem(polys).empty())
                ++open;
        };
        for (const MapBrush& b : r.map.world.brushes)
            check(b);
        for (const MapEntity& e : r.map.entities)
            for (const MapBrush& b : e.brushes)
                check(b);
        EXPECT_EQ(open, 0) << path;
        std::printf("%-22s %6d brushes %5d entities %4d faces left out\n", path.filename().c_str(), brushes,
                    static_cast<int>(r.map.entities.size()), skippedFaces);
    }
}

// Mutations of real maps: whatever the text, the reader and the face cutting finish.
TEST(MapCorpus, MutatedMapsNeverCrashOrHang) {
    const auto maps = test::CorpusMaps();
    if (maps.empty())
        KELDO_SKIP_UNLESS_CI("no corpus");
    std::vector<std::string> sources;
    for (const auto& path : maps)
        if (std::filesystem::file_size(path) < 60000)
            sources.push_back(*ReadWholeFile(path.string(), nullptr));
    // The fixed seed repeats the same choices and edits on each run, so a failing round can be
    // reached again.
    std::mt19937 rng(1234);
    const char* inserts[] = {"{", "}",     "(",      ")",   "\"", "//", "[",
                             "]", "1e308", "-1e999", "nan", "\n", "\0", "x"};
    for (int round = 0; round < 300; ++round) {
        std::string text = sources[rng() % sources.size()];
        const int edits = 1 + static_cast<int>(rng() % 20);
        // Truncation at position 0 empties the text, and the next edit would then take a remainder
        // by zero, so the loop ends there.
        for (int e = 0; e < edits && !text.empty(); ++e) {
            const size_t at = rng() % text.size();
            switch (rng() % 4) {
            case 0:
                text.erase(at, 1 + rng() % 40);
                break;
            case 1:
                text.insert(at, inserts[rng() % std::size(inserts)]);
                break;
            case 2:
                text[at] = static_cast<char>(rng() % 256);
                break;
            default:
                text.resize(at);
                break;
            }
        }
        // The result is walked whether or not the text was accepted, since a refused one holds no
        // brushes and the loops have nothing to do.
        const MapParseResult r = ParseMapText(text);
        auto build = [](const MapBrush& b) {
            CKeldoBrush brush;
            BuildBrushFromFaces(b, brush);
        };
        for (const MapBrush& b : r.map.world.brushes)
            build(b);
        for (const MapEntity& e : r.map.entities)
            for (const MapBrush& b : e.brushes)
                build(b);
    }
}

} // namespace
} // namespace keldo
