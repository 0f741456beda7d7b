// SPDX-License-Identifier: GPL-2.0-or-later
#include "ToolLevels.h"

#include "ToolRun.h"
#include "brushes/PrimitiveValues.h"

#include <gtest/gtest.h>

namespace keldo::test {

// Builds small levels for tests that run the tool on files. A box is generated at its own origin
// and moved to centre through its placement. The document appends it, so the reference answered
// comes from LastBrush, not the local box.
CKeldoBrush& AddBox(CKELDODoc& doc, const Vector3& centre, const Vector3& size, const char* texture,
                    int operation, int group) {
    CKeldoBrush box;
    BoxValues v;
    v.topX = v.bottomX = size.x;
    v.topZ = v.bottomZ = size.z;
    v.height = size.y;
    GenerateBox(v, box);
    box.name = texture;
    box.operation = operation;
    box.group = group;
    box.placement.Translate(centre.x, centre.y, centre.z);
    box.position[0] = box.livePosition[0] = centre;
    doc.AppendBrush(box);
    return *doc.LastBrush();
}

// A failed save is a non-fatal failure, so the path is still answered.
std::string SavedLevel(CKELDODoc& doc, const std::string& path) {
    std::string error;
    EXPECT_TRUE(doc.SaveFile(path, &error)) << error;
    return Quoted(path);
}

} // namespace keldo::test
