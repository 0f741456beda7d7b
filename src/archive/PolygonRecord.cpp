// SPDX-License-Identifier: GPL-2.0-or-later
#include "archive/PolygonRecord.h"

#include "geometry/Saturate.h"
#include "platform/CFormat.h"

#include <utility>

namespace keldo {

namespace {

// What the "PTexData" line's whole numbers hold exactly.
bool Whole(double v) {
    return static_cast<double>(SaturateInt(v)) == v;
}

void AppendNumbers(const TextArchive& ar, std::string& out, std::initializer_list<double> values) {
    for (double v : values) {
        out += ' ';
        out += ar.Number(v);
    }
}

} // namespace

void WritePolygon(TextArchive& ar, const CKeldoPoly& poly, TextureName impliedName,
                  const PlanePoints* points) {
    ar.WriteKey("CKeldoPoly");
    ar.WriteInt("NumVrts", poly.vertexCount);
    for (int i = 0; i < poly.vertexCount; ++i)
        ar.WriteVector("V", poly.vertices[i]);
    const FaceTexture& t = poly.texture;
    ar.WriteLine("PTexData " + FormatInt(SaturateInt(t.rotation)) + " " + FormatInt(SaturateInt(t.xOffset)) +
                 " " + FormatInt(SaturateInt(t.yOffset)) + " " + ar.Number(t.xScale) + " " +
                 ar.Number(t.yScale));
    if (!t.name.empty() && t.name != impliedName)
        ar.WriteKey("PTexName", t.name.str());
    if (!Whole(t.xOffset) || !Whole(t.yOffset) || !Whole(t.rotation)) {
        std::string line = "PTexAlign";
        AppendNumbers(ar, line, {t.xOffset, t.yOffset, t.rotation});
        ar.WriteLine(line);
    }
    if (t.IsValve()) {
        std::string line = "PTexValve";
        AppendNumbers(ar, line, {t.uAxis.x, t.uAxis.y, t.uAxis.z, t.vAxis.x, t.vAxis.y, t.vAxis.z});
        ar.WriteLine(line);
    }
    if (points) {
        std::string line = "PPoints";
        for (const Vector3& p : points->p)
            AppendNumbers(ar, line, {p.x, p.y, p.z});
        ar.WriteLine(line);
    }
    ar.WriteKey("End CKeldoPoly");
}

bool ReadPolygon(TextArchive& ar, CKeldoPoly& poly, PlanePoints* points) {
    if (!ar.FindKey("CKeldoPoly"))
        ar.Fail("\"CKeldoPoly\"");
    // Every lookup inside the polygon stops at its own end line, so a polygon with too few
    // "V" lines never takes the next polygon's.
    std::string enclosing = std::exchange(ar.endLine, "End CKeldoPoly");
    int count = 0;
    if (!ar.FindKey("NumVrts")) {
        ar.endLine = std::move(enclosing);
        ar.Fail("\"NumVrts\" with a vertex count from 0 to 32");
    }
    if (!ar.ParseInt(count) || count < 0 || count > kMaxPolyVertices) {
        ar.endLine = std::move(enclosing);
        ar.FailOnLine("a vertex count from 0 to 32");
    }
    poly.vertexCount = count;
    for (int i = 0; i < count; ++i)
        if (ar.FindKey("V"))
            ar.ParseVector(poly.vertices[i]);
    FaceTexture& t = poly.texture;
    if (ar.FindKey("PTexData")) {
        // "%d %d %d %lf %lf": the fields after the first that does not parse keep their values.
        TextScanner scan(ar.ValuePart());
        bool reading = true;
        for (double* whole : {&t.rotation, &t.xOffset, &t.yOffset}) {
            int v = 0;
            if (reading && (reading = scan.Int(v)))
                *whole = v;
        }
        (void)(reading && scan.Double(t.xScale) && scan.Double(t.yScale));
    }
    // The optional lines follow PTexData, each at most once, in one pass that ends at the first
    // other line (the end line, or for a record that lost it, whatever comes next), which is
    // left for the enclosing record.
    size_t stop = ar.Position();
    bool havePoints = false;
    while (ar.ReadLine()) {
        if (ar.TrimLine() == 0) {
            stop = ar.Position();
            continue;
        }
        const std::string_view key(ar.line);
        // "PTex" and the next letter tell the lines apart; their full keys are checked after.
        const char kind = StartsWithNoCase(key, "PTex") && key.size() > 4 ? static_cast<char>(key[4] | 0x20)
                          : StartsWithNoCase(key, "PPoints")              ? 'p'
                                                                          : '-';
        if (kind == '-' || StartsWithNoCase(key, "PTexData"))
            break;
        stop = ar.Position();
        if (kind == 'n' && StartsWithNoCase(key, "PTexName")) {
            t.name = TextureName(ar.TextValue());
        } else if (kind == 'a' && StartsWithNoCase(key, "PTexAlign")) {
            TextScanner scan(ar.ValuePart());
            (void)(scan.Double(t.xOffset) && scan.Double(t.yOffset) && scan.Double(t.rotation));
        } else if (kind == 'v' && StartsWithNoCase(key, "PTexValve")) {
            double a[6] = {t.uAxis.x, t.uAxis.y, t.uAxis.z, t.vAxis.x, t.vAxis.y, t.vAxis.z};
            if (ScanDoubles(ar.ValuePart(), a, 6) == 6) {
                t.uAxis = {a[0], a[1], a[2]};
                t.vAxis = {a[3], a[4], a[5]};
                t.form = TextureForm::Valve220;
            }
        } else if (kind == 'p' && points && StartsWithNoCase(key, "PPoints")) {
            double q[9];
            if (ScanDoubles(ar.ValuePart(), q, 9) == 9) {
                for (int i = 0; i < 3; ++i)
                    points->p[i] = {q[3 * i], q[3 * i + 1], q[3 * i + 2]};
                havePoints = true;
            }
        }
    }
    ar.SetPosition(stop);
    ar.endLine = std::move(enclosing);
    return havePoints;
}

} // namespace keldo
