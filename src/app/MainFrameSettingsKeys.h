// The keys under which the main frame keeps its own settings between runs.

#pragma once

namespace keldo::mainframe {

inline constexpr const char* kRecentKey = "RecentFiles";
inline constexpr const char* kCameraSpeedKey = "CameraSpeed";

} // namespace keldo::mainframe
