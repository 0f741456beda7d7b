// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// Small levels of boxes for the CSG tests, and an oracle of their true solid.

#include "brushes/Brush.h"
#include "csg/BspTree.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace keldo::test {

struct BoxSpec {
    Vector3 centre;
    Vector3 size;
    int operation = BRUSH_ADD;
    bool hollow = false;
    double yaw = 0; // angle units about Y
    double wall = 16;
    int entity = -1; // a brush of this entity: a model of its own, outside the world's solid
};

// A brush list (chained through prev/next) and the world built from it.
class Scene {
public:
    Scene();
    CKeldoBrush& Add(const BoxSpec& box);
    // Adds a brush and applies it to the world at once, as the Add and Subtract commands do
    // (which leave an entity's brush out of the world).
    CKeldoBrush& Apply(const BoxSpec& box);

    std::vector<std::unique_ptr<CKeldoBrush>> brushes;
    std::vector<BoxSpec> specs;
    std::vector<std::pair<double, double>> turns; // cosine and sine of each box's yaw
    CConstructiveBsp world;
};

// The true solid at p from the brushes taken by a rebuild (visible world brushes; water only
// when asked):
// solid when the last brush containing p adds. Empty when p lies too close to a brush surface
// to say.
std::optional<bool> TrueSolid(const Scene& scene, const Vector3& p, bool water = false);

// Every visible polygon lies on the boundary of the true solid facing out, no two cover the same
// spot facing the same way, and every flat part of the boundary is covered by a visible polygon
// facing out. Failures are reported with label.
void ExpectSurface(const Scene& scene, const std::string& label, bool water = false);

// The visible polygons of a tree (heads and chain members).
std::vector<const BspNode*> VisiblePolygons(const CConstructiveBsp& tree);
// Number of polygons (heads and chain members) of a tree.
int PolygonCount(const CConstructiveBsp& tree);

} // namespace keldo::test
