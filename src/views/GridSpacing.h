// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

namespace keldo {

// The plan views draw the snap grid itself, unless its lines would come closer than
// kMinGridPixels: then the first doubling of it that does not. A coarse line falls on every
// kCoarseEvery-th line drawn, and the coordinate labels on lines at least kMinLabelPixels apart.
inline constexpr double kMinGridPixels = 8.0;
inline constexpr int kCoarseEvery = 8;
inline constexpr double kMinLabelPixels = 56.0;

// World units between the grid lines drawn for the snap grid at the zoom (pixels per unit).
double ShownGridSpacing(double grid, double zoom);
// World units between the labelled lines: a doubling of the lines drawn (the fine ones when
// shown, else the coarse ones) at least kMinLabelPixels apart.
double GridLabelSpacing(double grid, double zoom, bool fineShown);

} // namespace keldo
