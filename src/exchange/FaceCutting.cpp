// SPDX-License-Identifier: GPL-2.0-or-later
#include "brushes/Brush.h"
#include "csg/BspTree.h"
#include "exchange/MapFile.h"
#include "textures/TextureMapping.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace keldo {

namespace {

// Three points give a plane only when they span a triangle.
bool SpansTriangle(const Vector3 (&p)[3]) {
    const Vector3 e1 = p[1] - p[0], e2 = p[2] - p[0];
    const double area = Length(Cross(e1, e2));
    return std::isfinite(area) && area > 1e-9 * Length(e1) * Length(e2);
}

bool SamePlane(const Plane& a, const Plane& b) {
    return Dot(a.normal, b.normal) > 1.0 - 1e-9 && std::fabs(a.d - b.d) <= PLANE_EPSILON;
}

// A polygon that the cuts left without area (it only touches the brush along an edge or at
// a corner) is no face of the solid.
bool HasArea(const CKeldoPoly& p) {
    if (p.vertexCount < 3)
        return false;
    Vector3 sum;
    double perimeter = 0.0;
    for (int i = 0; i < p.vertexCount; ++i) {
        const Vector3& a = p.vertices[i];
        const Vector3& b = p.vertices[(i + 1) % p.vertexCount];
        sum += Cross(a - p.vertices[0], b - p.vertices[0]);
        perimeter += Length(b - a);
    }
    return 0.5 * Length(sum) > 1e-9 * perimeter * perimeter;
}

struct Face {
    CKeldoPoly poly;
    Plane plane;
    PlanePoints points; // as the file gave them
    size_t source = 0;  // the face's index in the file's brush
    bool kept = true;
};

// Cuts each face's square, centred near the brush and reaching halfSize, down by the other
// planes; a face left entirely in front of another plane, or without area, is not kept.
void CutFaces(std::vector<Face>& cut, const Vector3& centre, double halfSize) {
    constexpr size_t kFewFaces = 32;
    CKeldoPoly back;
    std::vector<size_t> order;
    std::vector<std::pair<double, size_t>> nearness; // minus the cosine to the face's normal
    for (size_t j = 0; j < cut.size(); ++j) {
        const FaceTexture alignment = cut[j].poly.texture;
        const int colour = cut[j].poly.colour;
        cut[j].poly = BaseSquare(cut[j].plane, centre, halfSize);
        cut[j].poly.texture = alignment;
        cut[j].poly.colour = colour;
        cut[j].kept = true;
        // A plane that the polygon's sphere lies wholly behind leaves it as it is: a brush of
        // many faces is cut quickly once its near planes have made the square small.
        Vector3 middle;
        double radius = 0.0;
        auto measure = [&](const CKeldoPoly& p) {
            middle = Vector3{};
            for (int v = 0; v < p.vertexCount; ++v)
                middle += p.vertices[v];
            middle = middle * (1.0 / std::max(p.vertexCount, 1));
            radius = 0.0;
            for (int v = 0; v < p.vertexCount; ++v)
                radius = std::max(radius, Length(p.vertices[v] - middle));
            radius += 1e-9 * (radius + 1.0);
        };
        measure(cut[j].poly);
        // A brush of many faces cuts each square first by the planes nearest its own in
        // direction, its likely neighbours, so that it is small before the rest are tried.
        order.clear();
        if (cut.size() > kFewFaces) {
            const Vector3 n = cut[j].plane.normal;
            nearness.clear();
            for (size_t i = 0; i < cut.size(); ++i)
                nearness.push_back({-Dot(cut[i].plane.normal, n), i});
            std::nth_element(nearness.begin(), nearness.begin() + kFewFaces, nearness.end());
            for (size_t k = 0; k < kFewFaces; ++k)
                order.push_back(nearness[k].second);
            for (size_t i = 0; i < cut.size(); ++i)
                order.push_back(i);
        }
        const size_t steps = order.empty() ? cut.size() : order.size();
        for (size_t k = 0; k < steps && cut[j].kept; ++k) {
            const size_t i = order.empty() ? k : order[k];
            if (i == j || cut[i].plane.Distance(middle) < -radius - PLANE_EPSILON)
                continue;
            const int side = ClassifyPolygon(cut[i].plane, cut[j].poly);
            if (side == POLY_SPANNING) {
                SplitPolygon(cut[i].plane, cut[j].poly, back);
                cut[j].poly = back;
                measure(cut[j].poly);
            } else if (side == POLY_FRONT) {
                cut[j].kept = false; // a plane that stays outside another face does not touch the brush
            }
        }
        if (cut[j].kept && !HasArea(cut[j].poly))
            cut[j].kept = false;
    }
}

// Every corner of a closed brush lies on two planes of it besides its own face's; a corner
// left of the starting square lies on fewer.
bool Closed(const std::vector<Face>& cut) {
    for (size_t j = 0; j < cut.size(); ++j) {
        if (!cut[j].kept)
            continue;
        for (int v = 0; v < cut[j].poly.vertexCount; ++v) {
            int planes = 0;
            for (size_t i = 0; i < cut.size() && planes < 2; ++i)
                if (i != j && cut[i].kept && ClassifyPoint(cut[i].plane, cut[j].poly.vertices[v]) == SIDE_ON)
                    ++planes;
            if (planes < 2)
                return false;
        }
    }
    return true;
}

// Every face of an open brush keeps part of the edge of its starting square, which lies
// halfSize or more from the centre; the faces of a closed one lie well inside. This holds
// where a face of more corners than a polygon keeps (a fine sphere's pole) had corners
// dropped, which leaves later corners on fewer than two other planes.
bool InsideTheSquares(const std::vector<Face>& cut, const Vector3& centre, double halfSize) {
    for (const Face& f : cut)
        if (f.kept)
            for (int v = 0; v < f.poly.vertexCount; ++v)
                if (!(Length(f.poly.vertices[v] - centre) < 0.5 * halfSize))
                    return false;
    return true;
}

// Squares wider than this are not tried: a brush still open at this size is open.
constexpr double kWidestSquare = 16777216.0;

} // namespace

void BuildBrushFromFaces(const MapBrush& faces, CKeldoBrush& brush, FaceCutReport* report) {
    FaceCutReport counts;
    std::vector<Face> cut;
    cut.reserve(faces.faces.size());
    Vector3 lo{INFINITY, INFINITY, INFINITY}, hi{-INFINITY, -INFINITY, -INFINITY};
    BspNode node;
    for (size_t index = 0; index < faces.faces.size(); ++index) {
        const MapFace& f = faces.faces[index];
        if (!SpansTriangle(f.points)) {
            ++counts.collinear;
            counts.dropped.push_back({index, FaceCutReport::Why::Collinear});
            continue;
        }
        CKeldoPoly triangle;
        triangle.vertexCount = 3;
        for (int i = 0; i < 3; ++i)
            triangle.vertices[i] = f.points[i];
        node.SetPolygon(triangle);
        bool repeated = false;
        for (const Face& earlier : cut)
            repeated = repeated || SamePlane(earlier.plane, node.plane);
        if (repeated) {
            ++counts.redundant; // the same plane twice would give the solid two equal faces
            counts.dropped.push_back({index, FaceCutReport::Why::Repeated});
            continue;
        }
        for (const Vector3& p : f.points) {
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
        }
        Face& face = cut.emplace_back();
        face.source = index;
        face.plane = node.plane;
        face.poly.colour = node.poly.colour;
        face.poly.texture = f.alignment;
        face.poly.texture.name = TextureName(f.texture);
        // Valve axes that map no area of the face (of no length, or along its normal) give way
        // to the standard form of the same numbers, which the views and the export then share.
        if (!ValveAxesMapTheFace(face.poly.texture, node.plane.normal))
            face.poly.texture.form = TextureForm::Standard;
        for (int i = 0; i < 3; ++i)
            face.points.p[i] = f.points[i];
    }
    // The squares start around the brush's points, sized to them: the same precision anywhere
    // in the map. Points far from the brush's corners can leave it open at that size; then
    // wider squares are tried, and a brush open at every size (its faces do not enclose
    // anything) keeps the first.
    if (!cut.empty()) {
        const Vector3 centre = (lo + hi) * 0.5;
        const double first = SquareHalfSizeFor(lo, hi);
        for (double halfSize = first;; halfSize *= 16.0) {
            CutFaces(cut, centre, halfSize);
            if (InsideTheSquares(cut, centre, halfSize) || Closed(cut)) {
                counts.closed = true;
                break;
            }
            if (halfSize * 16.0 > kWidestSquare) {
                if (halfSize != first)
                    CutFaces(cut, centre, first);
                break;
            }
        }
    }
    for (const Face& f : cut)
        if (!f.kept) {
            ++counts.redundant;
            counts.dropped.push_back({f.source, FaceCutReport::Why::Outside});
        }
    std::stable_sort(counts.dropped.begin(), counts.dropped.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    int kept = 0;
    for (const Face& f : cut)
        kept += f.kept ? 1 : 0;
    brush.SetPolygonCount(kept);
    brush.facePoints.resize(static_cast<size_t>(kept));
    int k = 0;
    for (const Face& f : cut)
        if (f.kept) {
            brush.facePoints[static_cast<size_t>(k)] = f.points;
            brush.polys[k++] = f.poly;
        }
    brush.operation = BRUSH_ADD;
    if (!faces.faces.empty())
        brush.name = faces.faces.back().texture;
    if (report)
        *report = counts;
}

std::string UnusableBrushReason(const CKeldoBrush& brush, const FaceCutReport& report) {
    if (brush.polyCount < 4)
        return "fewer than 4 faces are left";
    if (!report.closed)
        return "its faces do not enclose a solid";
    // The volume from the faces' areas, each polygon a fan about its first corner.
    double volume = 0.0;
    double extent = 0.0;
    for (int i = 0; i < brush.polyCount; ++i) {
        const CKeldoPoly& p = brush.polys[i];
        for (int v = 1; v + 1 < p.vertexCount; ++v)
            volume += Dot(p.vertices[0], Cross(p.vertices[v], p.vertices[v + 1])) / 6.0;
        for (int v = 0; v < p.vertexCount; ++v)
            extent = std::max(
                {extent, std::fabs(p.vertices[v].x), std::fabs(p.vertices[v].y), std::fabs(p.vertices[v].z)});
    }
    // Volume well below the rounding of the corners' coordinates is none.
    if (!(std::fabs(volume) > 1e-6 * (extent + 1.0)))
        return "it has no volume";
    return {};
}

} // namespace keldo
