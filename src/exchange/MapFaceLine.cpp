#include "exchange/MapFile.h"
#include "exchange/MapNumbers.h"
#include "platform/CFormat.h"

#include <utility>

namespace keldo {

namespace {

struct IntPoint {
    long long x, y, z;
};

// In the file's axes: the editor's (x, y, z) is written as (x, z, y).
IntPoint Rounded(const Vector3& v) {
    return {RoundHalfAway(v.x), RoundHalfAway(v.z), RoundHalfAway(v.y)};
}

// Twice the area of the triangle, squared; exact for the coordinates the int range holds.
double TriangleWeight(const IntPoint& a, const IntPoint& b, const IntPoint& c) {
    const double ux = double(b.x - a.x), uy = double(b.y - a.y), uz = double(b.z - a.z);
    const double vx = double(c.x - a.x), vy = double(c.y - a.y), vz = double(c.z - a.z);
    const double cx = uy * vz - uz * vy, cy = uz * vx - ux * vz, cz = ux * vy - uy * vx;
    return cx * cx + cy * cy + cz * cz;
}

void AppendPoint(const IntPoint& p, std::string& out) {
    out += "( ";
    AppendSpaced(out, FormatInt(p.x), FormatInt(p.y), FormatInt(p.z));
    out += " ) ";
}

} // namespace

void WriteFaceLine(const CKeldoPoly& source, bool reversed, const std::string& texture, std::string& out) {
    const int n = source.vertexCount;
    int pick[3] = {0, 1, 2};
    if (n >= 3) {
        IntPoint r[kMaxPolyVertices];
        for (int i = 0; i < n; ++i)
            r[i] = Rounded(source.vertices[i]);
        // Once rounded, the first three vertices of a small, thin or turned face may fall on
        // one line and give the compiler no plane; the widest triangle of the polygon, taken
        // in winding order, gives the same plane as well as integers can.
        if (TriangleWeight(r[0], r[1], r[2]) == 0.0) {
            double best = 0.0;
            for (int i = 0; i < n; ++i)
                for (int j = i + 1; j < n; ++j)
                    for (int k = j + 1; k < n; ++k) {
                        const double w = TriangleWeight(r[i], r[j], r[k]);
                        if (w > best) {
                            best = w;
                            pick[0] = i;
                            pick[1] = j;
                            pick[2] = k;
                        }
                    }
        }
        if (reversed)
            std::swap(pick[0], pick[2]);
        for (int i : pick)
            AppendPoint(r[i], out);
    } else {
        for (int i = 0; i < 3; ++i)
            AppendPoint(i < n ? Rounded(source.vertices[i]) : IntPoint{0, 0, 0}, out);
    }
    const FaceTexture& t = source.texture;
    AppendSpaced(out, texture, FormatInt(t.xOffset), FormatInt(t.yOffset), FormatInt(t.rotation),
                 FormatFixed(t.xScale), FormatFixed(t.yScale));
    out += '\n';
}

} // namespace keldo
