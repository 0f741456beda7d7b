// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/Manual.h"

namespace keldo {

std::filesystem::path ProgramDir() {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::current_path(ec) : self.parent_path();
}

std::string FindManual(const std::filesystem::path& programDir) {
    // The relative places come from the build: the install's bin and doc folders, and where
    // the build renders the manual beside the programs.
    for (const char* relative : {KELDO_MANUAL_FROM_BINDIR, KELDO_MANUAL_IN_BUILD}) {
        const std::filesystem::path candidate = (programDir / relative).lexically_normal();
        std::error_code ec;
        if (std::filesystem::is_regular_file(candidate, ec))
            return candidate.string();
    }
    return {};
}

} // namespace keldo
