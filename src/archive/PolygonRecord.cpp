#include "archive/PolygonRecord.h"

#include "platform/CFormat.h"

#include <utility>

namespace keldo {

void WritePolygon(TextArchive& ar, const CKeldoPoly& poly) {
    ar.WriteKey("CKeldoPoly");
    ar.WriteInt("NumVrts", poly.vertexCount);
    for (int i = 0; i < poly.vertexCount; ++i)
        ar.WriteVector("V", poly.vertices[i]);
    const FaceTexture& t = poly.texture;
    ar.WriteLine("PTexData " + FormatInt(t.rotation) + " " + FormatInt(t.xOffset) + " " +
                 FormatInt(t.yOffset) + " " + FormatG(t.xScale) + " " + FormatG(t.yScale));
    ar.WriteKey("End CKeldoPoly");
}

void ReadPolygon(TextArchive& ar, CKeldoPoly& poly) {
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
    if (ar.FindKey("PTexData")) {
        TextScanner scan(ar.ValuePart());
        FaceTexture& t = poly.texture;
        (void)(scan.Int(t.rotation) && scan.Int(t.xOffset) && scan.Int(t.yOffset) && scan.Double(t.xScale) &&
               scan.Double(t.yScale));
    }
    ar.endLine = std::move(enclosing);
}

} // namespace keldo
