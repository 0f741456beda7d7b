// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "geometry/Vector3.h"

#include <string>
#include <vector>

namespace keldo {

// The path along which a level leaks, from the compiler's point file, drawn in every view of
// the level until hidden or replaced. The file samples the path every few units: only its
// corners are kept, which is what is drawn and what the camera steps along.
struct LeakPath {
    std::vector<Vector3> corners; // editor axes, from the entity that leaks to the outside
    size_t filePoints = 0;        // how many points the file held
    std::string file;
    bool visible = true;
    int current = -1; // the corner the cameras were last moved to

    bool Empty() const { return corners.empty(); }
    void Set(const std::vector<Vector3>& points, const std::string& fromFile);
    void Clear() { *this = LeakPath{}; }
    // Moves current one corner on (step 1) or back (-1), staying on the path; answers whether
    // there is a path to move along.
    bool Step(int step);
};

// The points where the path turns, with the first and the last: runs of points in one straight
// line (within rounding) give their two ends, repeated points one.
std::vector<Vector3> PathCorners(const std::vector<Vector3>& points);

} // namespace keldo
