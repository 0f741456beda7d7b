// SPDX-License-Identifier: GPL-2.0-or-later
#include "exchange/CompilableSolids.h"

#include "geometry/ViewAxes.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace keldo {

namespace {

// Planes closer than this in direction and distance are one plane to the compilers.
constexpr double kSameDirection = 1.0 - 1e-9;
constexpr double kSameDistance = PLANE_EPSILON;
// A closing face smaller than this only trims a corner the rounding of the faces left.
constexpr double kLeastClosingArea = 1.0;
// Cuts of one piece in two before its faces are written as they are.
constexpr int kMostCuts = 24;
// Faces beyond this many are cut first by the planes nearest their own in direction.
constexpr size_t kFewFaces = 32;

enum class Kind {
    Own,    // a face of the piece as handed over
    Cut,    // made by cutting a piece of too many faces in two
    Closer, // a plane of the bounds, closing a piece open on that side
};

struct Face {
    FaceLine line;
    Kind kind = Kind::Own;        // cutting and closing faces take their points from their polygon
    std::vector<Vector3> polygon; // its part of the piece's surface, once the polyhedron is made
    double area = 0.0;
};

double Area(const std::vector<Vector3>& p) {
    Vector3 sum;
    for (size_t i = 1; i + 1 < p.size(); ++i)
        sum += Cross(p[i] - p[0], p[i + 1] - p[0]);
    return 0.5 * Length(sum);
}

// A square of the plane around the point of it nearest centre, facing the plane's way.
std::vector<Vector3> SquareInPlane(const Plane& plane, const Vector3& centre, double half) {
    const CKeldoPoly sq = BaseSquare(plane, centre, half);
    return {sq.vertices, sq.vertices + sq.vertexCount};
}

enum class Clip { Kept, Gone, SamePlane, OppositePlane };

// Keeps the part of the polygon behind the plane, as SplitPolygon's back part: vertices within
// the plane tolerance count as on it.
Clip ClipBehind(std::vector<Vector3>& poly, const Plane& plane, std::vector<Vector3>& scratch) {
    bool front = false, back = false;
    for (const Vector3& v : poly) {
        const double d = plane.Distance(v);
        front = front || d > PLANE_EPSILON;
        back = back || d < -PLANE_EPSILON;
    }
    if (!front && !back) {
        const Vector3 n = Cross(poly[1] - poly[0], poly[2] - poly[0]);
        return Dot(n, plane.normal) > 0 ? Clip::SamePlane : Clip::OppositePlane;
    }
    if (!front)
        return Clip::Kept;
    if (!back)
        return Clip::Gone;
    scratch.clear();
    for (size_t i = 0; i < poly.size(); ++i) {
        const Vector3& a = poly[i];
        const Vector3& b = poly[(i + 1) % poly.size()];
        const double da = plane.Distance(a), db = plane.Distance(b);
        if (da <= PLANE_EPSILON)
            scratch.push_back(a);
        if ((da > PLANE_EPSILON && db < -PLANE_EPSILON) || (da < -PLANE_EPSILON && db > PLANE_EPSILON))
            scratch.push_back(a + (b - a) * (da / (da - db)));
    }
    poly.swap(scratch);
    return Clip::Kept;
}

// A sphere holding the polygon: a plane it lies wholly behind cannot cut the polygon.
struct Reach {
    Vector3 centre;
    double radius = 0.0;
    explicit Reach(const std::vector<Vector3>& poly) {
        for (const Vector3& v : poly)
            centre += v;
        centre = centre * (1.0 / static_cast<double>(std::max<size_t>(poly.size(), 1)));
        for (const Vector3& v : poly)
            radius = std::max(radius, Length(v - centre));
        radius += 1e-9 * (radius + 1.0); // rounding of the centre and the lengths
    }
    bool WhollyBehind(const Plane& plane) const { return plane.Distance(centre) < -radius - PLANE_EPSILON; }
};

// Cuts each face's square down by the other planes, keeping what lies behind them. Answers
// false when two faces are one plane facing opposite ways: the piece is flat.
bool MakePolyhedron(std::vector<Face>& faces, const Box& bounds) {
    const Vector3 centre = (bounds.min + bounds.max) * 0.5;
    const double half = Length(bounds.max - bounds.min) + 64.0;
    std::vector<Vector3> scratch;
    std::vector<std::pair<double, size_t>> nearness; // minus the cosine to the face's normal
    for (size_t i = 0; i < faces.size(); ++i) {
        std::vector<Vector3>& poly = faces[i].polygon;
        poly = SquareInPlane(faces[i].line.plane, centre, half);
        // Most planes lie far from most faces: a test of the polygon's sphere settles them,
        // which makes a piece of many faces quick once the planes nearest in direction (its
        // likely neighbours) have cut the square down to about the face.
        Reach reach(poly);
        std::vector<size_t> order;
        if (faces.size() > kFewFaces) {
            const Vector3 n = faces[i].line.plane.normal;
            nearness.clear();
            for (size_t j = 0; j < faces.size(); ++j)
                nearness.push_back({-Dot(faces[j].line.plane.normal, n), j});
            std::nth_element(nearness.begin(), nearness.begin() + kFewFaces, nearness.end());
            std::sort(nearness.begin(), nearness.begin() + kFewFaces);
            for (size_t k = 0; k < kFewFaces; ++k)
                order.push_back(nearness[k].second);
            for (size_t j = 0; j < faces.size(); ++j)
                order.push_back(j);
        }
        for (size_t k = 0; k < (order.empty() ? faces.size() : order.size()) && poly.size() >= 3; ++k) {
            const size_t j = order.empty() ? k : order[k];
            if (j == i || reach.WhollyBehind(faces[j].line.plane))
                continue;
            const Clip clip = ClipBehind(poly, faces[j].line.plane, scratch);
            if (clip == Clip::Kept)
                reach = Reach(poly);
            switch (clip) {
            case Clip::Gone:
                poly.clear();
                break;
            case Clip::SamePlane:
                if (j < i)
                    poly.clear(); // the earlier face is the one written
                break;
            case Clip::OppositePlane:
                return false;
            case Clip::Kept:
                break;
            }
        }
        faces[i].area = poly.size() >= 3 ? Area(poly) : 0.0;
    }
    return true;
}

Vector3 AlongAxis(int axis, double length) {
    return {axis == 0 ? length : 0.0, axis == 1 ? length : 0.0, axis == 2 ? length : 0.0};
}

bool HasArea(const Face& f) {
    return f.area > (f.kind == Kind::Closer ? kLeastClosingArea : 1e-6);
}

Face PlaneFace(const Plane& plane, const FaceTexture& fill, Kind kind) {
    Face f;
    f.line.plane = plane;
    f.line.texture = fill;
    f.kind = kind;
    return f;
}

// Whether the polyhedron's faces stay within the bounds (one unit of slack for rounding): the
// squares they are cut from reach far beyond them, so a side left open shows.
bool Closed(const std::vector<Face>& faces, const Box& bounds) {
    for (const Face& f : faces)
        for (const Vector3& v : f.polygon)
            if (v.x < bounds.min.x - 1 || v.y < bounds.min.y - 1 || v.z < bounds.min.z - 1 ||
                v.x > bounds.max.x + 1 || v.y > bounds.max.y + 1 || v.z > bounds.max.z + 1)
                return false;
    return true;
}

// The piece's faces with area, closed by the bounds where it is open; empty when the piece
// has no volume.
std::vector<Face> Bounded(std::vector<Face> faces, const Box& bounds, const FaceTexture& fill, bool& closed) {
    if (!MakePolyhedron(faces, bounds))
        return {};
    if (!Closed(faces, bounds)) {
        for (int axis = 0; axis < 3; ++axis)
            for (int side = 0; side < 2; ++side) {
                Plane p;
                p.normal = AlongAxis(axis, side ? 1.0 : -1.0);
                p.d = -Dot(p.normal, side ? bounds.max : bounds.min);
                faces.push_back(PlaneFace(p, fill, Kind::Closer));
            }
        if (!MakePolyhedron(faces, bounds))
            return {};
        // Closing planes that only trim a corner go, and the rest is made again without them.
        const size_t before = faces.size();
        std::erase_if(faces, [](const Face& f) { return f.kind == Kind::Closer && !HasArea(f); });
        if (faces.size() != before && !MakePolyhedron(faces, bounds))
            return {};
    }
    std::vector<Face> kept;
    for (Face& f : faces)
        if (HasArea(f)) {
            closed = closed || f.kind == Kind::Closer;
            kept.push_back(std::move(f));
        }
    if (kept.size() < 4)
        return {};
    return kept;
}

// The faces of a piece that have area; none when fewer than four do.
std::vector<Face> WithArea(std::vector<Face> faces) {
    std::erase_if(faces, [](const Face& f) { return !HasArea(f); });
    if (faces.size() < 4)
        faces.clear();
    return faces;
}

// The part of a closed convex piece (its faces' polygons made) behind the plane: each face's
// polygon cut by the plane, and the plane's own face, the square cut by the faces that reach
// across it. Only the faces along the cut are touched again, so cutting a piece of many faces
// over and over costs little more than reading them. False when a face lies in the plane.
bool CutClosedPiece(const std::vector<Face>& piece, const Plane& plane, const FaceTexture& fill,
                    const Box& extent, std::vector<Face>& out) {
    out.clear();
    std::vector<Vector3> scratch;
    Face cutFace = PlaneFace(plane, fill, Kind::Cut);
    cutFace.polygon =
        SquareInPlane(plane, (extent.min + extent.max) * 0.5, Length(extent.max - extent.min) + 64.0);
    for (const Face& f : piece) {
        double lo = INFINITY, hi = -INFINITY;
        for (const Vector3& v : f.polygon) {
            const double d = plane.Distance(v);
            lo = std::min(lo, d);
            hi = std::max(hi, d);
        }
        if (lo <= PLANE_EPSILON && hi >= -PLANE_EPSILON && cutFace.polygon.size() >= 3) {
            switch (ClipBehind(cutFace.polygon, f.line.plane, scratch)) {
            case Clip::Gone:
                cutFace.polygon.clear();
                break;
            case Clip::Kept:
                break;
            default:
                return false;
            }
        }
        Face half = f;
        switch (ClipBehind(half.polygon, plane, scratch)) {
        case Clip::Gone:
            continue;
        case Clip::Kept:
            half.area = Area(half.polygon);
            out.push_back(std::move(half));
            break;
        default:
            return false;
        }
    }
    cutFace.area = cutFace.polygon.size() >= 3 ? Area(cutFace.polygon) : 0.0;
    out.push_back(std::move(cutFace));
    return true;
}

// Whether the planes (normals out of the piece) enclose a bounded space: no direction leads
// away behind all of them. Such a direction, if any, runs along an edge of their recession
// cone, where two of the planes meet, or off a plane every normal lies in.
bool Encloses(const std::vector<FaceLine>& faces) {
    // A piece with a face toward each of the six axis directions, as most are, encloses.
    int axisFaces = 0;
    for (const FaceLine& f : faces) {
        const Vector3& n = f.plane.normal;
        for (int axis = 0; axis < 3; ++axis)
            if (std::fabs(Component(n, axis)) == 1.0)
                axisFaces |= 1 << (2 * axis + (Component(n, axis) > 0 ? 1 : 0));
    }
    if (axisFaces == 0x3F)
        return true;
    bool anyEdge = false;
    for (size_t i = 0; i < faces.size(); ++i)
        for (size_t j = i + 1; j < faces.size(); ++j) {
            Vector3 d = Cross(faces[i].plane.normal, faces[j].plane.normal);
            const double length = Length(d);
            if (!(length > 1e-9))
                continue;
            anyEdge = true;
            d = d / length;
            for (const Vector3& dir : {d, -d}) {
                bool away = true;
                for (const FaceLine& f : faces)
                    away = away && Dot(f.plane.normal, dir) <= 1e-9;
                if (away)
                    return false;
            }
        }
    return anyEdge;
}

} // namespace

std::vector<std::vector<FaceLine>> CompilableSolids(std::vector<FaceLine> lines, const Box& bounds,
                                                    const FaceTexture& fill, SolidCounts* counts) {
    SolidCounts local;
    SolidCounts& c = counts ? *counts : local;
    // Each plane once: a repeated plane would be refused or read as a second face.
    size_t kept = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        const Plane& p = lines[i].plane;
        if (!(Length(p.normal) > 0.0))
            continue; // points that give no plane cannot be written
        bool repeated = false;
        for (size_t j = 0; j < kept && !repeated; ++j) {
            const Plane& q = lines[j].plane;
            const double dot = Dot(q.normal, p.normal);
            if (dot < -kSameDirection && std::fabs(q.d + p.d) <= kSameDistance) {
                ++c.dropped; // two opposite faces in one plane: no volume
                return {};
            }
            repeated = dot > kSameDirection && std::fabs(q.d - p.d) <= kSameDistance;
        }
        if (repeated) {
            ++c.duplicates;
            continue;
        }
        if (kept != i)
            lines[kept] = std::move(lines[i]);
        ++kept;
    }
    lines.resize(kept);

    // The usual piece encloses its space with few enough faces: written as it is.
    std::vector<std::vector<FaceLine>> solids;
    if (lines.size() <= static_cast<size_t>(kMaxSolidFaces) && Encloses(lines)) {
        solids.push_back(std::move(lines));
        return solids;
    }
    std::vector<Face> faces(lines.size());
    for (size_t i = 0; i < lines.size(); ++i)
        faces[i].line = std::move(lines[i]);

    struct Work {
        std::vector<Face> faces;
        Box box;
        int cuts;
        bool cut = false; // the faces are a closed piece's half, their polygons made
    };
    std::vector<Work> stack{{std::move(faces), bounds, 0}};
    while (!stack.empty()) {
        Work w = std::move(stack.back());
        stack.pop_back();
        bool closed = false;
        std::vector<Face> kept =
            w.cut ? WithArea(std::move(w.faces)) : Bounded(std::move(w.faces), w.box, fill, closed);
        if (kept.empty()) {
            ++c.dropped;
            continue;
        }
        Box extent;
        for (const Face& f : kept)
            for (const Vector3& v : f.polygon)
                extent.Add(v);
        if (kept.size() > static_cast<size_t>(kMaxSolidFaces) && w.cuts < kMostCuts) {
            // Through the middle of the longest side, at a whole unit where one lies well inside.
            int axis = 0;
            for (int a = 1; a < 3; ++a)
                if (Component(extent.max, a) - Component(extent.min, a) >
                    Component(extent.max, axis) - Component(extent.min, axis))
                    axis = a;
            const double lo = Component(extent.min, axis), hi = Component(extent.max, axis);
            double middle = 0.5 * (lo + hi);
            if (std::round(middle) - lo > 0.5 && hi - std::round(middle) > 0.5)
                middle = std::round(middle);
            ++c.split;
            const bool anyCloser =
                std::any_of(kept.begin(), kept.end(), [](const Face& f) { return f.kind == Kind::Closer; });
            for (int side = 0; side < 2; ++side) {
                Plane p;
                p.normal = AlongAxis(axis, side ? -1.0 : 1.0);
                p.d = side ? middle : -middle;
                Work half{{}, extent, w.cuts + 1};
                if (!anyCloser && CutClosedPiece(kept, p, fill, extent, half.faces)) {
                    half.cut = true;
                } else {
                    half.faces.clear();
                    for (const Face& f : kept)
                        if (f.kind != Kind::Closer) // the halves are closed again as they need
                            half.faces.push_back(f);
                    half.faces.push_back(PlaneFace(p, fill, Kind::Cut));
                }
                stack.push_back(std::move(half));
            }
            continue;
        }
        c.closed += closed ? 1 : 0;
        std::vector<FaceLine>& solid = solids.emplace_back();
        for (Face& f : kept) {
            if (f.kind != Kind::Own) {
                f.line.points =
                    PolygonLinePoints(f.polygon.data(), static_cast<int>(f.polygon.size()), false);
                f.line.plane = PlaneThrough(f.line.points);
            }
            solid.push_back(f.line);
        }
    }
    return solids;
}

} // namespace keldo
