// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <optional>
#include <string>

namespace keldo {

// The file a step's program names: a name without "/" is looked up in the folders of the PATH,
// a relative path is taken from base, an absolute path as it is. It must be an executable file.
// Answers nothing with the reason in error ("program not found: qbsp (not on the PATH)").
std::optional<std::string> FindProgram(const std::string& program, const std::string& base,
                                       std::string* error);

} // namespace keldo
