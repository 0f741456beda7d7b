// SPDX-License-Identifier: GPL-2.0-or-later
// Every file of the seed corpus, once, through the entry points the fuzzers use: a fault found
// and mended stays mended.

#include "fuzz/FuzzTargets.h"

#include "platform/Files.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace keldo::fuzz {
namespace {

class CorpusReplay : public ::testing::TestWithParam<const char*> {
protected:
    static void SetUpTestSuite() { Prepare(); }
};

TEST_P(CorpusReplay, EveryFileRunsThrough) {
    const Target* target = FindTarget(GetParam());
    ASSERT_NE(target, nullptr);
    const std::filesystem::path dir = std::filesystem::path(KELDO_FUZZ_CORPUS_DIR) / GetParam();
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const auto bytes = ReadWholeFile(entry.path().string(), nullptr);
        ASSERT_TRUE(bytes) << entry.path();
        SCOPED_TRACE(entry.path().filename().string());
        EXPECT_NO_THROW(target->run(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()));
        ++files;
    }
    EXPECT_GT(files, 2) << dir;
}

INSTANTIATE_TEST_SUITE_P(Targets, CorpusReplay, ::testing::Values("kld", "map", "wad", "palette", "render", "fgd"),
                         [](const auto& info) { return std::string(info.param); });

} // namespace
} // namespace keldo::fuzz
