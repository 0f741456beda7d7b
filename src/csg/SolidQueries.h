#pragma once

#include "geometry/Vector3.h"

namespace keldo {

struct BspNode;

// Questions about where a tree's solid lies: every empty child of a node stands for solid or
// empty space (BspNode::frontSolid, backSolid), so a point is solid when the child it falls
// in is. An empty tree holds no solid.

// Whether p lies in solid; a point within the plane tolerance of a node's plane goes to the
// front (empty) side there.
bool PointInSolid(const BspNode* root, const Vector3& p);

// How far along the ray from `from` in direction dir (in units of dir's length) it first
// enters solid, within maxDistance; negative when it stays in empty space that far. A ray that
// starts in solid answers 0.
double DistanceToSolid(const BspNode* root, const Vector3& from, const Vector3& dir, double maxDistance);

// Whether the segment a..b runs through empty space only. Where it lies within the plane
// tolerance of a node's plane, that stretch counts with the side of the rest of the segment,
// so a segment ending on a floor or wall is still clear.
bool SegmentClear(const BspNode* root, const Vector3& a, const Vector3& b);

} // namespace keldo
