// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "geometry/Matrix4.h"
#include "geometry/Vector3.h"
#include "platform/Colour.h"

#include <string>

namespace keldo {

class CKeldoBrush;
class TextArchive;

// A named, coloured group of brushes and entities. Only gVis, gName and gCol are saved; the
// centre is the pivot of group movement and is (128, 128, 128) again after a load.
class CBGroup {
public:
    int gVis = 1;
    std::string gName = "Unnamed Group";
    Colour gCol = kRed;
    Vector3 centre{128, 128, 128};
    Vector3 savedCentre{128, 128, 128};
    Vector3 groupRotation;
    Vector3 savedRotation;
    Vector3 groupScale{1, 1, 1};
    Vector3 groupShear;
    Matrix4 groupMatrix;

    // Average WorldOrigin of the brushes of the list whose group is index, (0, 0, 0) for none.
    void ComputeCentre(CKeldoBrush* brushList, int index);
    void ResetTransform();

    // The group record, from "CBGroup" to "End CBGroup".
    void Write(TextArchive& ar) const;
    void Read(TextArchive& ar);

    bool operator==(const CBGroup&) const = default;
};

} // namespace keldo
