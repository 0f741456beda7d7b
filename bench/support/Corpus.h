// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <filesystem>

namespace keldo::bench {

// The folder of the real maps, WADs and palette the benchmarks read: KELDO_CORPUS when set,
// else the shared corpus beside the project.
std::filesystem::path CorpusFolder();

} // namespace keldo::bench
