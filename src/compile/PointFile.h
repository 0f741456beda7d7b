// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "geometry/Vector3.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace keldo {

// A leak's point file as the Quake compiler writes it (NAME.pts): one "x y z" a line, in
// Quake's axes. The points come back in the editor's axes (Quake's x, y, z is the editor's
// x, z, y). Blank lines are skipped; a line that is not three numbers, a point far outside any
// level, a file without points and a file too large for any level are refused with the reason.
inline constexpr size_t kMaxPointFileBytes = 64u << 20;
inline constexpr size_t kMaxPointFilePoints = 1000000;
inline constexpr double kMaxPointCoordinate = 1.0e6;

std::optional<std::vector<Vector3>> ParsePointFile(std::string_view text, std::string* error);
std::optional<std::vector<Vector3>> ReadPointFile(const std::string& path, std::string* error);

} // namespace keldo
