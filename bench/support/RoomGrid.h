// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "brushes/Brush.h"

#include <memory>
#include <vector>

namespace keldo::bench {

// A generated level: a grid of hollow rooms (256 x 128 x 256, 16-unit walls) 240 units apart,
// so that neighbours share a wall, with a subtractive door through every shared wall and every
// seventh room turned 45 degrees about Y. n x n rooms give n^2 + 2n(n - 1) brushes.
struct RoomGrid {
    explicit RoomGrid(int n);
    RoomGrid(const RoomGrid&) = delete;
    RoomGrid& operator=(const RoomGrid&) = delete;

    // Head of the brush list (chained through prev/next in CSG order); ids count from 1.
    CKeldoBrush* head() const { return brushes.empty() ? nullptr : brushes.front().get(); }

    std::vector<std::unique_ptr<CKeldoBrush>> brushes;
};

// A brush of the box generator placed at centre, for use beside a grid.
std::unique_ptr<CKeldoBrush> MakeBox(const Vector3& centre, const Vector3& size, int operation, bool hollow,
                                     double yaw);

} // namespace keldo::bench
