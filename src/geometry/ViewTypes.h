// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// The six view types. Each is numbered as the command that switches a view to it, so a view
// type and its command id are one value.
namespace keldo::cmd {

inline constexpr int kView3dWireframe = 32806;
inline constexpr int kViewSolid = 32807;
inline constexpr int kViewTop = 32808;
inline constexpr int kViewSide = 32809;
inline constexpr int kViewFront = 32810;
inline constexpr int kViewTexture = 32811;

} // namespace keldo::cmd
