#include "csg/SolidQueries.h"

#include "csg/BspTree.h"

#include <vector>

namespace keldo {

bool PointInSolid(const BspNode* root, const Vector3& p) {
    const BspNode* n = root;
    while (n) {
        const bool front = n->plane.Distance(p) >= -PLANE_EPSILON;
        const BspNode* child = front ? n->front : n->back;
        if (!child)
            return front ? n->frontSolid : n->backSolid;
        n = child;
    }
    return false;
}

namespace {

// The stretch [t0, t1] of the segment from + t (to - from) still to be walked from node (or,
// when node is null, lying wholly in an empty child that holds `solid`).
struct Stretch {
    const BspNode* node;
    double t0, t1;
    bool solid;
};

// 1 in front of a plane, -1 behind it, 0 within its tolerance.
int Side(double distance) {
    return distance > PLANE_EPSILON ? 1 : distance < -PLANE_EPSILON ? -1 : 0;
}

// The first t at which the segment from..to enters solid, walked front to back; negative
// when it never does.
double FirstSolid(const BspNode* root, const Vector3& from, const Vector3& to) {
    if (!root)
        return -1.0;
    const Vector3 d = to - from;
    std::vector<Stretch> stack;
    stack.push_back({root, 0.0, 1.0, false});
    auto push = [&](const BspNode* n, bool front, double t0, double t1) {
        const BspNode* child = front ? n->front : n->back;
        stack.push_back({child, t0, t1, child ? false : (front ? n->frontSolid : n->backSolid)});
    };
    while (!stack.empty()) {
        const Stretch s = stack.back();
        stack.pop_back();
        if (!s.node) {
            if (s.solid)
                return s.t0;
            continue;
        }
        const double d0 = s.node->plane.Distance(from + d * s.t0);
        const double d1 = s.node->plane.Distance(from + d * s.t1);
        const int side0 = Side(d0), side1 = Side(d1);
        // Wholly on one side, or on the plane at one end: the side of the other end.
        if (side0 != -side1 || side0 == 0) {
            const int side = side0 != 0 ? side0 : side1;
            push(s.node, side >= 0, s.t0, s.t1);
            continue;
        }
        // Crossing: the near part is walked first, so it goes on the stack last.
        const double tm = s.t0 + (s.t1 - s.t0) * (d0 / (d0 - d1));
        const bool nearFront = side0 > 0;
        push(s.node, !nearFront, tm, s.t1);
        push(s.node, nearFront, s.t0, tm);
    }
    return -1.0;
}

} // namespace

double DistanceToSolid(const BspNode* root, const Vector3& from, const Vector3& dir, double maxDistance) {
    if (!(maxDistance > 0))
        return -1.0;
    const double t = FirstSolid(root, from, from + dir * maxDistance);
    return t < 0 ? -1.0 : t * maxDistance;
}

bool SegmentClear(const BspNode* root, const Vector3& a, const Vector3& b) {
    return FirstSolid(root, a, b) < 0;
}

} // namespace keldo
