// SPDX-License-Identifier: GPL-2.0-or-later
#include "CsgScene.h"

#include "brushes/PrimitiveValues.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <tuple>

namespace keldo::test {

Scene::Scene() = default;

CKeldoBrush& Scene::Add(const BoxSpec& box) {
    auto brush = std::make_unique<CKeldoBrush>();
    BoxValues v;
    v.topX = v.bottomX = box.size.x;
    v.topZ = v.bottomZ = box.size.z;
    v.height = box.size.y;
    v.hollow = box.hollow;
    v.wallThickness = box.wall;
    GenerateBox(v, *brush);
    brush->operation = box.operation;
    brush->position[0] = brush->livePosition[0] = box.centre;
    brush->placement.Translate(box.centre.x, box.centre.y, box.centre.z);
    brush->rotation[0].x = brush->liveRotation[0].x = box.yaw;
    brush->id = static_cast<int>(brushes.size()) + 100;
    if (box.entity >= 0) {
        brush->flags |= BRUSH_ENTITY;
        brush->entity = box.entity;
    }
    if (!brushes.empty()) {
        brushes.back()->next = brush.get();
        brush->prev = brushes.back().get();
    }
    brushes.push_back(std::move(brush));
    specs.push_back(box);
    const double t = box.yaw * std::numbers::pi / 4096.0;
    turns.emplace_back(std::cos(t), std::sin(t));
    world.brushList = brushes.front().get();
    return *brushes.back();
}

CKeldoBrush& Scene::Apply(const BoxSpec& box) {
    CKeldoBrush& b = Add(box);
    if (!b.IsEntityBrush())
        world.ApplyBrush(b, b.id);
    return b;
}

namespace {

constexpr double kUnsure = 0.02; // closer than this to a brush surface, a point is not judged
constexpr double kProbe = 0.05;  // distance of the probes on either side of a surface point

// Signed margin of p inside the box (positive inside).
double BoxMargin(const Vector3& local, const Vector3& half) {
    return std::min({half.x - std::fabs(local.x), half.y - std::fabs(local.y), half.z - std::fabs(local.z)});
}

// Whether the brush contains p; empty when p is too close to its surface.
std::optional<bool> Contains(const BoxSpec& s, const std::pair<double, double>& turn, const Vector3& p) {
    const Vector3 d = p - s.centre;
    // Inverse of the rotation about Y that the brush transform applies.
    const auto [c, sn] = turn;
    const Vector3 local{c * d.x + sn * d.z, d.y, -sn * d.x + c * d.z};
    const Vector3 half = s.size * 0.5;
    const double outer = BoxMargin(local, half);
    if (std::fabs(outer) < kUnsure)
        return std::nullopt;
    if (outer < 0)
        return false;
    if (!s.hollow)
        return true;
    const double inner = BoxMargin(local, half - Vector3{s.wall, s.wall, s.wall});
    if (std::fabs(inner) < kUnsure)
        return std::nullopt;
    return inner < 0;
}

bool Taken(const CKeldoBrush& b, bool water) {
    return b.IsVisible() && (water || !b.IsWater());
}

struct Visible {
    const BspNode* node;
    Plane plane;
};

// p lies in the polygon, at least `margin` inside its edges (a negative margin lets p lie that
// far outside), and the polygon faces along normal.
bool Covers(const Visible& v, const Vector3& p, const Vector3& normal, double margin = -0.01) {
    if (Dot(v.plane.normal, normal) < 0.99 || std::fabs(v.plane.Distance(p)) > 0.01)
        return false;
    const CKeldoPoly& poly = v.node->poly;
    for (int i = 0; i < poly.vertexCount; ++i) {
        const Vector3& a = poly.vertices[i];
        const Vector3& b = poly.vertices[(i + 1) % poly.vertexCount];
        const Vector3 edge = b - a;
        const double len = Length(edge);
        if (len < 1e-9)
            continue;
        if (Dot(Cross(edge, p - a), v.plane.normal) < margin * len)
            return false;
    }
    return true;
}

// The visible polygons filed by plane, so that the polygons that may cover a point in a plane
// are found without looking at all of them.
class PlaneIndex {
public:
    explicit PlaneIndex(const std::vector<Visible>& visible) {
        for (const Visible& v : visible)
            byPlane_[Key(v.plane.normal, std::floor(-v.plane.d))].push_back(&v);
    }
    // The polygons whose plane may pass within 0.01 of p with about this normal: all those
    // that can cover points of the plane through p.
    std::vector<const Visible*> Near(const Vector3& p, const Vector3& normal) const {
        std::vector<const Visible*> near;
        const double d = std::floor(Dot(normal, p));
        for (double k : {d - 1, d, d + 1}) {
            const auto it = byPlane_.find(Key(normal, k));
            if (it != byPlane_.end())
                near.insert(near.end(), it->second.begin(), it->second.end());
        }
        return near;
    }

private:
    using PlaneKey = std::tuple<long, long, long, long>;
    static PlaneKey Key(const Vector3& n, double d) {
        return {std::lround(n.x * 10), std::lround(n.y * 10), std::lround(n.z * 10), std::lround(d)};
    }
    std::map<PlaneKey, std::vector<const Visible*>> byPlane_;
};

// Two directions in the plane with the given normal.
void InPlane(const Vector3& n, Vector3& u, Vector3& w) {
    const Vector3 t = std::fabs(n.x) < 0.9 ? Vector3{1, 0, 0} : Vector3{0, 1, 0};
    u = Cross(n, t);
    u = u / Length(u);
    w = Cross(n, u);
}

// Whether the solid changes across the plane at p, the same way over a small disc around p:
// then p lies inside a flat piece of the boundary, which a visible polygon facing out must
// cover. Empty when the disc is too close to a brush surface to say or the boundary turns there.
std::optional<Vector3> FlatBoundary(const Scene& scene, const Vector3& p, const Vector3& n, bool water) {
    const auto behind0 = TrueSolid(scene, p - n * kProbe, water);
    const auto ahead0 = TrueSolid(scene, p + n * kProbe, water);
    if (!behind0 || !ahead0 || *behind0 == *ahead0)
        return std::nullopt;
    Vector3 u, w;
    InPlane(n, u, w);
    for (const Vector3& o : {u * kProbe, u * -kProbe, w * kProbe, w * -kProbe})
        if (TrueSolid(scene, p + o - n * kProbe, water) != behind0 ||
            TrueSolid(scene, p + o + n * kProbe, water) != ahead0)
            return std::nullopt;
    return *behind0 ? n : -n;
}

// Points spread over a polygon: towards each corner and each edge's middle from the centre.
std::vector<Vector3> SpreadPoints(const CKeldoPoly& poly) {
    Vector3 centre;
    for (int i = 0; i < poly.vertexCount; ++i)
        centre = centre + poly.vertices[i];
    centre = centre / poly.vertexCount;
    std::vector<Vector3> points{centre};
    for (int i = 0; i < poly.vertexCount; ++i) {
        const Vector3& a = poly.vertices[i];
        const Vector3 mid = (a + poly.vertices[(i + 1) % poly.vertexCount]) * 0.5;
        for (double t : {0.5, 0.9}) {
            points.push_back(centre * (1 - t) + a * t);
            points.push_back(centre * (1 - t) + mid * t);
        }
    }
    return points;
}

} // namespace

std::optional<bool> TrueSolid(const Scene& scene, const Vector3& p, bool water) {
    bool solid = false;
    for (size_t i = 0; i < scene.brushes.size(); ++i) {
        const CKeldoBrush& b = *scene.brushes[i];
        if (b.IsEntityBrush() || !Taken(b, water))
            continue;
        const auto in = Contains(scene.specs[i], scene.turns[i], p);
        if (!in)
            return std::nullopt;
        if (*in)
            solid = b.operation == BRUSH_ADD;
    }
    return solid;
}

std::vector<const BspNode*> VisiblePolygons(const CConstructiveBsp& tree) {
    std::vector<const BspNode*> out, stack;
    if (tree.root)
        stack.push_back(tree.root);
    while (!stack.empty()) {
        const BspNode* n = stack.back();
        stack.pop_back();
        for (const BspNode* c = n; c; c = c->coplanar)
            if (c->nValid)
                out.push_back(c);
        if (n->front)
            stack.push_back(n->front);
        if (n->back)
            stack.push_back(n->back);
    }
    return out;
}

int PolygonCount(const CConstructiveBsp& tree) {
    int count = 0;
    std::vector<const BspNode*> stack;
    if (tree.root)
        stack.push_back(tree.root);
    while (!stack.empty()) {
        const BspNode* n = stack.back();
        stack.pop_back();
        for (const BspNode* c = n; c; c = c->coplanar)
            ++count;
        if (n->front)
            stack.push_back(n->front);
        if (n->back)
            stack.push_back(n->back);
    }
    return count;
}

void ExpectSurface(const Scene& scene, const std::string& label, bool water) {
    int failures = 0;
    auto fail = [&](const std::string& what) {
        if (++failures <= 5)
            ADD_FAILURE() << label << ": " << what;
    };
    auto at = [](const Vector3& p) {
        return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ", " + std::to_string(p.z) + ")";
    };
    std::vector<Visible> visible;
    for (const BspNode* n : VisiblePolygons(scene.world))
        visible.push_back({n, ComputePlane(n->poly)});
    const PlaneIndex index(visible);

    // Every visible polygon separates solid (behind) from empty (in front), and no other visible
    // polygon covers the same spot facing the same way.
    for (const Visible& v : visible) {
        ASSERT_GE(v.node->poly.vertexCount, 3) << label;
        const std::vector<const Visible*> near = index.Near(v.node->poly.vertices[0], v.plane.normal);
        for (const Vector3& s : SpreadPoints(v.node->poly)) {
            const auto behind = TrueSolid(scene, s - v.plane.normal * kProbe, water);
            const auto ahead = TrueSolid(scene, s + v.plane.normal * kProbe, water);
            if (behind && ahead && !(*behind && !*ahead))
                fail("polygon of brush " + std::to_string(v.node->nBid) + " at " + at(s) +
                     " is not on the surface facing out");
            if (!Covers(v, s, v.plane.normal, 0.02))
                continue; // too near its own edge to tell a neighbour from a second cover
            for (const Visible* o : near)
                if (o->node != v.node && Covers(*o, s, v.plane.normal, 0.01))
                    fail("polygons of brushes " + std::to_string(v.node->nBid) + " and " +
                         std::to_string(o->node->nBid) + " both cover " + at(s));
        }
    }

    // Every flat piece of the boundary is covered: the boundary lies on the brushes' faces.
    for (size_t i = 0; i < scene.brushes.size(); ++i) {
        const CKeldoBrush& b = *scene.brushes[i];
        for (int f = 0; f < b.polyCount && f < static_cast<int>(b.worldPolys.size()); ++f) {
            const CKeldoPoly& face = b.worldPolys[f];
            if (face.vertexCount < 3)
                continue;
            const Plane plane = ComputePlane(face);
            const std::vector<const Visible*> outward = index.Near(face.vertices[0], plane.normal);
            const std::vector<const Visible*> inward = index.Near(face.vertices[0], -plane.normal);
            for (const Vector3& p : SpreadPoints(face)) {
                const auto out = FlatBoundary(scene, p, plane.normal, water);
                if (!out)
                    continue;
                const auto& near = Dot(*out, plane.normal) > 0 ? outward : inward;
                const bool covered = std::any_of(near.begin(), near.end(),
                                                 [&](const Visible* v) { return Covers(*v, p, *out); });
                if (!covered)
                    fail("boundary point " + at(p) + " on a face of brush " + std::to_string(b.id) +
                         " is not covered");
            }
        }
    }
    if (failures > 5)
        ADD_FAILURE() << label << ": " << failures - 5 << " more failures";
}

} // namespace keldo::test
