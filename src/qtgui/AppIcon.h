// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QImage>
#include <vector>

namespace keldo {

// The sizes in pixels the program's icons are made at, as desktops look them up.
const std::vector<int>& IconSizes();

// The program's icon, size x size pixels: a block with a corner carved out, on a plan grid.
QImage DrawAppIcon(int size);

// The icon of a level file: a page carrying the program's block.
QImage DrawLevelFileIcon(int size);

} // namespace keldo
