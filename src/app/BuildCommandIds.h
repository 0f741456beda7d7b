// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// Command ids of the Build menu: compiling the level with the Quake tools and its leak path.
namespace keldo::cmd {

inline constexpr int kBuildCompile = 33700; // "Compile...": the profiles dialog
inline constexpr int kBuildRunLast = 33701; // F9: the profile run last, again
inline constexpr int kBuildCancel = 33702;
inline constexpr int kBuildShowLog = 33703;
inline constexpr int kBuildLoadPointFile = 33704;
inline constexpr int kBuildShowLeak = 33705;
inline constexpr int kBuildNextLeakPoint = 33706;
inline constexpr int kBuildPreviousLeakPoint = 33707;

} // namespace keldo::cmd
