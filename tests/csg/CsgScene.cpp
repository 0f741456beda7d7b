#include "CsgScene.h"

#include "brushes/PrimitiveValues.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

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
    if (!brushes.empty()) {
        brushes.back()->next = brush.get();
        brush->prev = brushes.back().get();
    }
    brushes.push_back(std::move(brush));
    specs.push_back(box);
    world.brushList = brushes.front().get();
    return *brushes.back();
}

CKeldoBrush& Scene::Apply(const BoxSpec& box) {
    CKeldoBrush& b = Add(box);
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
std::optional<bool> Contains(const BoxSpec& s, const Vector3& p) {
    const Vector3 d = p - s.centre;
    const double t = s.yaw * std::numbers::pi / 4096.0, c = std::cos(t), sn = std::sin(t);
    // Inverse of the rotation about Y that the brush transform applies.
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

// p lies in the polygon (within a small tolerance) and the polygon faces along normal.
bool Covers(const Visible& v, const Vector3& p, const Vector3& normal) {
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
        if (Dot(Cross(edge, p - a), v.plane.normal) < -0.01 * len)
            return false;
    }
    return true;
}

// A face of another taken brush than `self` lies under p in the same plane, facing (outward)
// the way the polygon faces: two brushes sharing a face plane facing the same way both keep
// their faces there.
bool SharedFacing(const Scene& scene, int self, const Vector3& p, const Vector3& outward, bool water) {
    for (const auto& b : scene.brushes) {
        if (b->id == self || !Taken(*b, water))
            continue;
        for (int f = 0; f < b->polyCount && f < static_cast<int>(b->worldPolys.size()); ++f) {
            const CKeldoPoly& face = b->worldPolys[f];
            if (face.vertexCount < 3)
                continue;
            const Visible v{nullptr, ComputePlane(face)};
            BspNode node;
            node.poly = face;
            const Visible probe{&node, v.plane};
            if (Covers(probe, p, outward))
                return true;
        }
    }
    return false;
}

// p lies on the surface of another brush than the one at index self: there the boundary may
// turn, and which face covers p is not the test's to say.
bool NearOtherSurface(const Scene& scene, size_t self, const Vector3& p) {
    for (size_t i = 0; i < scene.specs.size(); ++i)
        if (i != self && !Contains(scene.specs[i], p))
            return true;
    return false;
}

} // namespace

std::optional<bool> TrueSolid(const Scene& scene, const Vector3& p, bool water) {
    // The first brush taken by a rebuild is the first visible one that is no entity brush.
    bool started = false, solid = false;
    for (size_t i = 0; i < scene.brushes.size(); ++i) {
        const CKeldoBrush& b = *scene.brushes[i];
        if (!started && !(b.IsVisible() && !b.IsEntityBrush()))
            continue;
        started = true;
        if (!Taken(b, water))
            continue;
        const auto in = Contains(scene.specs[i], p);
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
    std::vector<Visible> visible;
    for (const BspNode* n : VisiblePolygons(scene.world))
        visible.push_back({n, ComputePlane(n->poly)});

    // Every visible polygon separates solid (behind) from empty (in front).
    for (const Visible& v : visible) {
        const CKeldoPoly& poly = v.node->poly;
        ASSERT_GE(poly.vertexCount, 3) << label;
        Vector3 centre;
        for (int i = 0; i < poly.vertexCount; ++i)
            centre = centre + poly.vertices[i];
        centre = centre / poly.vertexCount;
        std::vector<Vector3> samples{centre};
        for (int i = 0; i < poly.vertexCount; ++i)
            samples.push_back((centre + poly.vertices[i]) * 0.5);
        for (const Vector3& s : samples) {
            const auto behind = TrueSolid(scene, s - v.plane.normal * kProbe, water);
            const auto ahead = TrueSolid(scene, s + v.plane.normal * kProbe, water);
            if (behind && ahead && !(*behind && !*ahead) &&
                !SharedFacing(scene, v.node->nBid, s, v.plane.normal, water))
                fail("polygon of brush " + std::to_string(v.node->nBid) + " at (" + std::to_string(s.x) +
                     ", " + std::to_string(s.y) + ", " + std::to_string(s.z) +
                     ") is not on the surface facing out");
        }
    }

    // Every point of the boundary is covered: the boundary lies on the brushes' faces.
    for (size_t i = 0; i < scene.brushes.size(); ++i) {
        const CKeldoBrush& b = *scene.brushes[i];
        for (int f = 0; f < b.polyCount && f < static_cast<int>(b.worldPolys.size()); ++f) {
            const CKeldoPoly& face = b.worldPolys[f];
            if (face.vertexCount < 3)
                continue;
            const Plane plane = ComputePlane(face);
            Vector3 centre;
            for (int k = 0; k < face.vertexCount; ++k)
                centre = centre + face.vertices[k];
            centre = centre / face.vertexCount;
            for (int k = 0; k < face.vertexCount; ++k)
                for (double t : {0.3, 0.6, 0.9})
                    for (double s : {0.2, 0.5, 0.8}) {
                        const Vector3 edge =
                            face.vertices[k] * (1 - s) + face.vertices[(k + 1) % face.vertexCount] * s;
                        const Vector3 p = centre * (1 - t) + edge * t;
                        const auto behind = TrueSolid(scene, p - plane.normal * kProbe, water);
                        const auto ahead = TrueSolid(scene, p + plane.normal * kProbe, water);
                        if (!behind || !ahead || *behind == *ahead || NearOtherSurface(scene, i, p))
                            continue;
                        const Vector3 out = *behind ? plane.normal : -plane.normal;
                        const bool covered = std::any_of(visible.begin(), visible.end(),
                                                         [&](const Visible& v) { return Covers(v, p, out); });
                        if (!covered)
                            fail("boundary point (" + std::to_string(p.x) + ", " + std::to_string(p.y) +
                                 ", " + std::to_string(p.z) + ") on a face of brush " + std::to_string(b.id) +
                                 " is not covered");
                    }
        }
    }
    if (failures > 5)
        ADD_FAILURE() << label << ": " << failures - 5 << " more failures";
}

} // namespace keldo::test
