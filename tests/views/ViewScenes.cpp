// SPDX-License-Identifier: GPL-2.0-or-later
#include "ViewScenes.h"

#include "brushes/PrimitiveValues.h"
#include "textures/SampleData.h"

// The example levels of make-sample-data, built here the way the tool builds them: the tool's
// own code is not part of the core library the view tests link.
#include "tool/SampleLevels.cpp"

namespace keldo::test {

void LoadSampleTextures(CKELDODoc& doc) {
    const std::string palette = SamplePalette(), wad = SampleWad();
    doc.textures.LoadPaletteBytes({palette.begin(), palette.end()});
    doc.textures.LoadWadBytes({wad.begin(), wad.end()});
}

void PlaceBox(CKELDODoc& doc, const Vector3& centre, const Vector3& size, int operation, bool hollow,
              double yaw, const char* texture) {
    BoxValues v;
    v.topX = v.bottomX = size.x;
    v.topZ = v.bottomZ = size.z;
    v.height = size.y;
    v.hollow = hollow;
    v.wallThickness = 16;
    CKeldoBrush& b = doc.scratchBrush;
    GenerateBox(v, b);
    b.name = texture;
    b.placement.SetIdentity();
    b.placement.Translate(centre.x, centre.y, centre.z);
    b.position[0] = b.livePosition[0] = centre;
    b.rotation[0].x = b.liveRotation[0].x = yaw;
    if (operation == BRUSH_ADD)
        doc.OnAddBrush();
    else
        doc.OnSubtractBrush();
}

} // namespace keldo::test
