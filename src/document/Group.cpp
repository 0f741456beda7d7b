// SPDX-License-Identifier: GPL-2.0-or-later
#include "document/Group.h"

#include "brushes/Brush.h"
#include "archive/TextArchive.h"

namespace keldo {

// Works out a group's pivot and transform state, and reads and writes its saved record.
// ComputeCentre averages the origins of the member brushes, and ResetTransform clears the
// transform around the centre that stands at that moment. Write puts out a keyed record, which
// Read takes back key by key.
void CBGroup::ComputeCentre(CKeldoBrush* brushList, int index) {
    Vector3 sum;
    int count = 0;
    for (CKeldoBrush* b = brushList; b; b = b->next)
        if (b->group == index) {
            sum += b->WorldOrigin();
            ++count;
        }
    centre = count > 0 ? sum / static_cast<double>(count) : Vector3{};
    savedCentre = centre;
}

void CBGroup::ResetTransform() {
    groupRotation = {};
    groupScale = {1, 1, 1};
    groupShear = {};
    savedCentre = centre;
    savedRotation = groupRotation;
}

void CBGroup::Write(TextArchive& ar) const {
    ar.WriteKey("CBGroup");
    ar.WriteInt("gVis", gVis);
    ar.WriteKey("gName", gName);
    // The 0x00BBGGRR value as a signed decimal.
    ar.WriteInt("gCol", static_cast<int32_t>(gCol));
    ar.WriteKey("End CBGroup");
}

void CBGroup::Read(TextArchive& ar) {
    // The caller's end line is kept here and restored on leaving, whether or not a record was
    // found.
    const std::string enclosing = ar.endLine;
    ar.endLine = "End CBGroup";
    if (ar.FindKey("CBGroup")) {
        if (ar.FindKey("gVis"))
            ar.ParseInt(gVis);
        if (ar.FindKey("gName"))
            gName = ar.TextValue();
        if (ar.FindKey("gCol")) {
            int c = static_cast<int32_t>(gCol);
            if (ar.ParseInt(c))
                gCol = static_cast<Colour>(c);
        }
        ar.FindKey("End CBGroup");
    }
    ar.endLine = enclosing;
}

} // namespace keldo
