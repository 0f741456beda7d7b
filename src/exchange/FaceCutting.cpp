#include "brushes/Brush.h"
#include "csg/BspTree.h"
#include "exchange/MapFile.h"

#include <cmath>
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

} // namespace

void BuildBrushFromFaces(const MapBrush& faces, CKeldoBrush& brush, FaceCutReport* report) {
    FaceCutReport counts;
    struct Face {
        CKeldoPoly poly;
        Plane plane;
        bool kept = true;
    };
    std::vector<Face> cut;
    cut.reserve(faces.faces.size());
    BspNode node;
    for (const MapFace& f : faces.faces) {
        if (!SpansTriangle(f.points)) {
            ++counts.collinear;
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
            continue;
        }
        Face& face = cut.emplace_back();
        face.plane = node.plane;
        face.poly = BaseSquare(node.plane);
        face.poly.colour = node.poly.colour;
        face.poly.texture = f.alignment;
    }
    CKeldoPoly back;
    for (size_t j = 0; j < cut.size(); ++j) {
        for (size_t i = 0; i < cut.size() && cut[j].kept; ++i) {
            if (i == j)
                continue;
            const int side = ClassifyPolygon(cut[i].plane, cut[j].poly);
            if (side == POLY_SPANNING) {
                SplitPolygon(cut[i].plane, cut[j].poly, back);
                cut[j].poly = back;
            } else if (side == POLY_FRONT) {
                cut[j].kept = false; // a plane that stays outside another face does not touch the brush
            }
        }
        if (cut[j].kept && !HasArea(cut[j].poly))
            cut[j].kept = false;
        if (!cut[j].kept)
            ++counts.redundant;
    }
    int kept = 0;
    for (const Face& f : cut)
        kept += f.kept ? 1 : 0;
    brush.SetPolygonCount(kept);
    int k = 0;
    for (const Face& f : cut)
        if (f.kept)
            brush.polys[k++] = f.poly;
    brush.operation = BRUSH_ADD;
    if (!faces.faces.empty())
        brush.name = faces.faces.back().texture;
    if (report)
        *report = counts;
}

} // namespace keldo
