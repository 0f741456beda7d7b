// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// The seed corpus of the fuzzers, made afresh rather than kept in the repository: levels, maps,
// WAD2 files and palettes as the editor and the game's tools write them, damaged copies, and the
// inputs that once made the editor hang or take all memory.

#include <string>
#include <vector>

namespace keldo::fuzz {

struct SeedFile {
    std::string target; // the fuzz target whose corpus folder it goes in
    std::string name;
    std::string bytes;
};

std::vector<SeedFile> SeedCorpus();

} // namespace keldo::fuzz
