// SPDX-License-Identifier: GPL-2.0-or-later
// The brush text record, from "CKeldoBrush" to "End CKeldoBrush".

#include "brushes/Brush.h"
#include "archive/PolygonRecord.h"
#include "archive/TextArchive.h"

#include <string>
#include <utility>
#include <vector>

namespace keldo {

namespace {

// A polygon record needs at least its "CKeldoPoly" and "NumVrts" lines.
constexpr size_t kMinLinesPerPolygon = 2;

void ReadIntKey(TextArchive& ar, const char* key, int& field) {
    if (ar.FindKey(key))
        ar.ParseInt(field);
}

// As sscanf does: the components after the first that does not parse keep their values.
void ReadVectorKey(TextArchive& ar, const char* key, Vector3& field) {
    if (ar.FindKey(key))
        ar.ParseVector(field);
}

} // namespace

void CKeldoBrush::Write(TextArchive& ar) const {
    ar.WriteKey("CKeldoBrush");
    ar.WriteInt("TranT", operation);
    ar.WriteKey("Name", name);
    ar.WriteInt("BGroup", group);
    ar.WriteInt("BFlags", flags);
    ar.WriteInt("BEnt", entity);
    ar.WriteInt("BBid", id);
    ar.WriteVector("Pos", position[OWN_TRANSFORM]);
    ar.WriteVector("Rot", rotation[OWN_TRANSFORM]);
    ar.WriteVector("Scl", scale[OWN_TRANSFORM]);
    ar.WriteVector("Shr", shear[OWN_TRANSFORM]);
    ar.WriteInt("NumfBPolys", polyCount);
    const TextureName implied = NameHandle();
    const bool points = HasFacePoints();
    for (int i = 0; i < polyCount; ++i)
        WritePolygon(ar, polys[i], implied, points ? &facePoints[static_cast<size_t>(i)] : nullptr);
    ar.WriteMatrixKey("BMatrix", placement);
    ar.WriteKey("End CKeldoBrush");
}

void CKeldoBrush::Read(TextArchive& ar) {
    if (!ar.FindKey("CKeldoBrush"))
        ar.Fail("\"CKeldoBrush\"");
    ar.endLine = "End CKeldoBrush";

    ReadIntKey(ar, "TranT", operation);
    if (ar.FindKey("Name"))
        name = ar.TextValue();
    ReadIntKey(ar, "BGroup", group);
    ReadIntKey(ar, "BFlags", flags);
    ReadIntKey(ar, "BEnt", entity);
    id = -1;
    ReadIntKey(ar, "BBid", id);
    ReadVectorKey(ar, "Pos", position[OWN_TRANSFORM]);
    ReadVectorKey(ar, "Rot", rotation[OWN_TRANSFORM]);
    ReadVectorKey(ar, "Scl", scale[OWN_TRANSFORM]);
    ReadVectorKey(ar, "Shr", shear[OWN_TRANSFORM]);
    livePosition[OWN_TRANSFORM] = position[OWN_TRANSFORM];
    liveRotation[OWN_TRANSFORM] = rotation[OWN_TRANSFORM];

    int count = 0; // absent, or not a number: no polygons
    if (ar.FindKey("NumfBPolys"))
        ar.ParseInt(count);
    // The count is checked against what the rest of the file could hold before anything is
    // allocated for it, so a damaged count cannot ask for an absurd amount of memory.
    if (count < 0 || static_cast<size_t>(count) > ar.RemainingLines() / kMinLinesPerPolygon) {
        ar.SetPosition(ar.Position() - 1); // name the count's own line in the error
        ar.Fail("\"NumfBPolys\" with a polygon count from 0 to what the file holds (read " +
                std::to_string(count) + ")");
    }
    SetPolygonCount(count);
    std::vector<PlanePoints> points(static_cast<size_t>(count));
    bool allPoints = count > 0;
    for (int i = 0; i < count; ++i)
        allPoints = ReadPolygon(ar, polys[i], &points[static_cast<size_t>(i)]) && allPoints;
    if (allPoints)
        facePoints = std::move(points);

    // Without a stored matrix the brush is placed at its position.
    if (!ar.ReadMatrixKey("BMatrix", placement))
        placement.Translate(livePosition[OWN_TRANSFORM].x, livePosition[OWN_TRANSFORM].y,
                            livePosition[OWN_TRANSFORM].z);

    ar.FindKey("End CKeldoBrush"); // consumes the end line; its absence costs nothing read so far
}

} // namespace keldo
