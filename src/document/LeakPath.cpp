// SPDX-License-Identifier: GPL-2.0-or-later
#include "document/LeakPath.h"

#include <algorithm>

namespace keldo {

namespace {

// Sine of the largest turn still counted as straight: far above the file's rounding over a
// few units, far below any real corner.
constexpr double kStraight = 1e-3;
// Points closer than this to the last one add nothing but rounding.
constexpr double kSamePoint = 1e-3;

} // namespace

std::vector<Vector3> PathCorners(const std::vector<Vector3>& points) {
    std::vector<Vector3> corners;
    for (const Vector3& p : points) {
        if (!corners.empty() && Length(p - corners.back()) < kSamePoint)
            continue;
        if (corners.size() >= 2) {
            // The last corner goes when it lies on the line from the one before it to p.
            const Vector3 a = corners[corners.size() - 2];
            const Vector3 b = corners.back();
            const Vector3 ab = b - a, bp = p - b;
            const double lab = Length(ab), lbp = Length(bp);
            if (lab > 0 && lbp > 0 && Dot(ab, bp) > 0 && Length(Cross(ab, bp)) <= kStraight * lab * lbp)
                corners.back() = p;
            else
                corners.push_back(p);
            continue;
        }
        corners.push_back(p);
    }
    return corners;
}

void LeakPath::Set(const std::vector<Vector3>& points, const std::string& fromFile) {
    corners = PathCorners(points);
    filePoints = points.size();
    file = fromFile;
    visible = true;
    current = -1;
}

bool LeakPath::Step(int step) {
    if (corners.empty())
        return false;
    const int last = static_cast<int>(corners.size()) - 1;
    current = current < 0 ? (step > 0 ? 0 : last) : std::clamp(current + step, 0, last);
    return true;
}

} // namespace keldo
