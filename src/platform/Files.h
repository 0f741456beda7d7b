// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace keldo {

struct WriteOptions {
    // When set and a file is already at the path, that file is kept under this name (an older
    // one there is replaced) before the new one takes its place.
    std::string backupPath;
};

// Writes data to a temporary file beside path and renames it over path only once every byte
// was written and flushed, so a failed write never leaves a half-written file over a good one.
// On failure answers false and sets error to a message naming the file; the file at path, and
// a backup asked for but not made, are then as they were.
bool WriteFileAtomically(const std::string& path, std::string_view data, std::string* error,
                         const WriteOptions& options = {});

// The size of a regular file in bytes; std::nullopt when there is none at path.
std::optional<uint64_t> FileSize(const std::string& path);

// Reads a whole file; std::nullopt (with a message in error) when it cannot be read.
std::optional<std::string> ReadWholeFile(const std::string& path, std::string* error);

} // namespace keldo
