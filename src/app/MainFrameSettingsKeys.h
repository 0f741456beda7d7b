// SPDX-License-Identifier: GPL-2.0-or-later
// The keys under which the main frame keeps its own settings between runs.

#pragma once

namespace keldo::mainframe {

inline constexpr const char* kRecentKey = "RecentFiles";
inline constexpr const char* kCameraSpeedKey = "CameraSpeed";

} // namespace keldo::mainframe
