// SPDX-License-Identifier: GPL-2.0-or-later
// keldo-fuzz-corpus DIR: writes the seed corpus into DIR/TARGET/NAME, in place of what was there.

#include "fuzz/FuzzTargets.h"
#include "fuzz/SeedCorpus.h"
#include "platform/Files.h"

#include <cstdio>
#include <filesystem>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: keldo-fuzz-corpus DIR\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::error_code ec;
    // Only the folders of known targets are emptied, so other contents of DIR stay. Without this,
    // a seed since renamed or dropped would linger and still be replayed.
    for (const keldo::fuzz::Target& t : keldo::fuzz::Targets())
        std::filesystem::remove_all(dir / t.name, ec);
    for (const keldo::fuzz::SeedFile& f : keldo::fuzz::SeedCorpus()) {
        // The result in ec is not read: a folder that could not be made shows up as a failed write
        // just below, which ends the run with 1.
        std::filesystem::create_directories(dir / f.target, ec);
        std::string error;
        if (!keldo::WriteFileAtomically((dir / f.target / f.name).string(), f.bytes, &error)) {
            std::fprintf(stderr, "keldo-fuzz-corpus: %s\n", error.c_str());
            return 1;
        }
    }
    return 0;
}
