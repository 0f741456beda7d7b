// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <filesystem>
#include <string>

namespace keldo {

// The folder of the running program.
std::filesystem::path ProgramDir();

// The manual's HTML page for a program in programDir: installed, PREFIX/share/doc/keldo beside
// PREFIX/bin; in a build tree, doc/ beside the program. Empty when neither is there.
std::string FindManual(const std::filesystem::path& programDir);

} // namespace keldo
