// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "definitions/DefinitionSet.h"
#include "definitions/Diagnostics.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace keldo {

// The outcome of reading a definition file with its includes.
struct LoadedDefinitions {
    // Never null: the file's classes, or the built-in table when the file gave none.
    std::shared_ptr<const DefinitionSet> set;
    FgdMessages messages;
    // Why the built-in table stands although a file was named; empty when the file is in force.
    std::string problem;

    // A file read, as it was when read.
    struct Stamp {
        std::string path;
        int64_t modified = 0;
        uintmax_t size = 0;
        bool operator==(const Stamp&) const = default;
    };
    std::vector<Stamp> files;
};

// Reads a definition file and every file it includes (@include names a file relative to the
// including one; each file is read once; cycles, missing and oversized files are errors at the
// @include). A file that cannot be read, or that holds no point or solid class, leaves the
// built-in table in force and says why in problem. An empty path is the built-in table.
LoadedDefinitions ReadDefinitionFile(const std::string& path);

// The same, read once per process and kept: again only when lookForChanges finds that one of
// its files changed since.
std::shared_ptr<const LoadedDefinitions> DefinitionsFor(const std::string& path, bool lookForChanges = false);

} // namespace keldo
