// SPDX-License-Identifier: GPL-2.0-or-later
#include "exchange/FaceLine.h"

#include "brushes/Brush.h"
#include "exchange/MapNumbers.h"
#include "platform/CFormat.h"
#include "textures/TextureMapping.h"

#include <charconv>
#include <cmath>
#include <utility>

namespace keldo {

namespace {

// How far a plane may move when its points are rounded: less than the plane tolerance.
constexpr double kRoundingSlack = 0.001;

// Appends a blank and a number as a .map file writes it: whole numbers as integers, anything
// else exactly.
void AppendNumber(std::string& out, double v) {
    out += ' ';
    if (v == std::trunc(v) && std::fabs(v) < 1e15) {
        char buf[24];
        const auto r = std::to_chars(buf, buf + sizeof buf, static_cast<long long>(v));
        out.append(buf, r.ptr);
    } else {
        out += FormatExact(v);
    }
}

// Scales keep the format's six decimals where those hold them exactly.
void AppendScale(std::string& out, double v) {
    out += ' ';
    if (v * 64.0 == std::trunc(v * 64.0) && std::fabs(v) < 1e9) {
        out += FormatFixed(v); // sixty-fourths, as almost every scale is, take six decimals at most
        return;
    }
    const std::string fixed = FormatFixed(v);
    double back = 0.0;
    out += ScanDoubles(fixed, &back, 1) == 1 && back == v ? fixed : FormatExact(v);
}

void AppendPoint(const Vector3& p, std::string& out) {
    out += '(';
    AppendNumber(out, p.x);
    AppendNumber(out, p.z); // Quake's z is the editor's y
    AppendNumber(out, p.y);
    out += " ) ";
}

double MaxDistance(const Plane& plane, const Vector3* vertices, int count) {
    double worst = 0.0;
    for (int i = 0; i < count; ++i)
        worst = std::max(worst, std::fabs(plane.Distance(vertices[i])));
    return worst;
}

} // namespace

Plane PlaneThrough(const PlanePoints& points) {
    const Vector3 c = Cross(points.p[1] - points.p[0], points.p[2] - points.p[0]);
    const double length = Length(c);
    Plane plane;
    if (!(length > 0.0) || !std::isfinite(length))
        return plane;
    plane.normal = c / length;
    plane.d = -Dot(plane.normal, points.p[0]);
    return plane;
}

PlanePoints PolygonLinePoints(const CKeldoPoly& poly, bool reversed) {
    return PolygonLinePoints(poly.vertices, poly.vertexCount, reversed);
}

PlanePoints PolygonLinePoints(const Vector3* vertices, int n, bool reversed) {
    PlanePoints points;
    if (n < 3) {
        for (int i = 0; i < n; ++i)
            points.p[i] = vertices[i];
        return points;
    }
    // The first vertex, the one farthest from it, and the one farthest from the line through
    // both: a triangle as wide as the polygon allows, found in linear time.
    int pick[3] = {0, 1, 2};
    double best = -1.0;
    for (int i = 1; i < n; ++i) {
        const Vector3 e = vertices[i] - vertices[0];
        const double d = Dot(e, e);
        if (d > best) {
            best = d;
            pick[1] = i;
        }
    }
    best = -1.0;
    const Vector3 a = vertices[0], ab = vertices[pick[1]] - a;
    for (int i = 1; i < n; ++i) {
        if (i == pick[1])
            continue;
        const Vector3 c = Cross(ab, vertices[i] - a);
        const double d = Dot(c, c);
        if (d > best) {
            best = d;
            pick[2] = i;
        }
    }
    if (pick[2] < pick[1])
        std::swap(pick[1], pick[2]); // in winding order
    if (reversed)
        std::swap(pick[0], pick[2]);
    PlanePoints whole;
    for (int i = 0; i < 3; ++i) {
        const Vector3& v = vertices[pick[i]];
        points.p[i] = v;
        whole.p[i] = {double(RoundHalfAway(v.x)), double(RoundHalfAway(v.y)), double(RoundHalfAway(v.z))};
    }
    const Plane rounded = PlaneThrough(whole);
    if (Length(rounded.normal) > 0.0 && MaxDistance(rounded, vertices, n) < kRoundingSlack &&
        Dot(rounded.normal, PlaneThrough(points).normal) > 0.0)
        return whole;
    return points;
}

FaceLine BrushFaceLine(const CKeldoBrush& brush, int index, bool reversed) {
    FaceLine line;
    const CKeldoPoly& poly = brush.worldPolys[static_cast<size_t>(index)];
    if (brush.HasFacePoints() && brush.worldMatrix == Matrix4()) {
        line.points = brush.facePoints[static_cast<size_t>(index)];
        if (reversed)
            std::swap(line.points.p[0], line.points.p[2]);
    } else {
        line.points = PolygonLinePoints(poly, reversed);
    }
    line.plane = PlaneThrough(line.points);
    line.texture = poly.texture;
    return line;
}

void AppendFaceLine(const FaceLine& face, bool valve220, std::string& out) {
    for (const Vector3& p : face.points.p)
        AppendPoint(p, out);
    out += face.texture.name.str();
    if (valve220) {
        const FaceTexture t = AsValve220(face.texture, face.plane.normal);
        auto axis = [&out](const Vector3& v, double offset) {
            out += " [";
            AppendNumber(out, v.x);
            AppendNumber(out, v.z);
            AppendNumber(out, v.y);
            AppendNumber(out, offset);
            out += " ]";
        };
        axis(t.uAxis, t.xOffset);
        axis(t.vAxis, t.yOffset);
        AppendNumber(out, t.rotation);
        AppendScale(out, t.xScale);
        AppendScale(out, t.yScale);
    } else {
        const FaceTexture& t = face.texture;
        AppendNumber(out, t.xOffset);
        AppendNumber(out, t.yOffset);
        AppendNumber(out, t.rotation);
        AppendScale(out, t.xScale);
        AppendScale(out, t.yScale);
    }
    out += '\n';
}

} // namespace keldo
