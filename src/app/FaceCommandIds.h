// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

namespace keldo::cmd {

inline constexpr int kFaceAlignment = 57710;      // Tools > Brush > Face Alignment...
inline constexpr int kCopyFaceAlignment = 57711;  // Edit > Copy Face Alignment
inline constexpr int kPasteFaceAlignment = 57712; // Edit > Paste Face Alignment
inline constexpr int kTextureLock = 57713;        // Brush > Texture Lock

} // namespace keldo::cmd
