// SPDX-License-Identifier: GPL-2.0-or-later
#include "tool/SampleLevels.h"

#include "brushes/PrimitiveValues.h"
#include "document/Document.h"
#include "platform/CFormat.h"

namespace keldo::tool {

namespace {

// Places the scratch brush at p with texture name, then adds or subtracts it as the user would.
void Place(CKELDODoc& doc, const char* name, const Vector3& p, int operation) {
    // The shape must already be in the scratch brush: callers run a Generate function first, and
    // only name, position and operation are set here.
    CKeldoBrush& b = doc.scratchBrush;
    b.name = name;
    b.placement.SetIdentity();
    b.placement.Translate(p.x, p.y, p.z);
    // Both positions repeat the translation just put in the placement, so all three agree when the
    // brush is added.
    b.position[0] = b.livePosition[0] = p;
    if (operation == BRUSH_ADD)
        doc.OnAddBrush();
    else
        doc.OnSubtractBrush();
}

void Box(CKELDODoc& doc, const char* name, const Vector3& centre, const Vector3& size, int operation) {
    BoxValues v;
    // Equal top and bottom measures give upright walls. Sizes are full extents, so a height of 8
    // around y -124 spans -128 to -120.
    v.topX = v.bottomX = size.x;
    v.topZ = v.bottomZ = size.z;
    v.height = size.y;
    GenerateBox(v, doc.scratchBrush);
    Place(doc, name, centre, operation);
}

int Group(CKELDODoc& doc, const char* name, Colour colour) {
    CBGroup g;
    g.gName = name;
    g.gCol = colour;
    return doc.AppendGroup(g);
}

void Entity(CKELDODoc& doc, const char* classname, const Vector3& at, int group,
            std::vector<std::pair<std::string, std::string>> more = {}) {
    CEntity e;
    e.AddPair("classname", classname);
    // The casts drop any fraction towards zero: 1.9 is written as 1 and -1.9 as -1.
    e.AddPair("origin", FormatInt(static_cast<long long>(at.x)) + " " +
                            FormatInt(static_cast<long long>(at.y)) + " " +
                            FormatInt(static_cast<long long>(at.z)));
    for (auto& [k, v] : more)
        e.AddPair(k, v);
    e.eGroup = group;
    // Has to follow the pairs, since it works from the origin written above.
    e.ReadOrigin();
    doc.AppendEntity(e);
}

// Two rooms joined by a doorway, carved from one solid block. The editor's default camera at
// (0, 0, -500) stands in the first room looking through the doorway into the second.
void TwoRooms(CKELDODoc& doc) {
    const int first = Group(doc, "Column room", MakeColour(255, 170, 60));
    const int second = Group(doc, "Sky hall", MakeColour(90, 220, 120));

    // Place takes no group, so currentGroup is switched ahead of each batch of brushes; -1 stands
    // for no group.
    doc.currentGroup = -1;
    // The block comes first because the rooms are carved out of it. It spans y -192 to 320 and z
    // -624 to 1424, which leaves solid material around both rooms.
    Box(doc, "brick1", {0, 64, 400}, {1024, 512, 2048}, BRUSH_ADD);

    doc.currentGroup = first;
    Box(doc, "tech05_1", {0, 32, -150}, {640, 320, 768}, BRUSH_SUBTRACT);
    // The room reaches down to y -128, so this slab lies on its bottom and the walking surface is
    // at -120.
    Box(doc, "floor01", {0, -124, -150}, {640, 8, 768}, BRUSH_ADD);
    CylinderValues column;
    column.topXSize = column.topZSize = column.bottomXSize = column.bottomZSize = 64;
    column.height = 320;
    column.stripes = 12;
    GenerateCylinder(column, doc.scratchBrush);
    Place(doc, "metal2", {200, 32, -60}, BRUSH_ADD);
    Box(doc, "light1", {-200, 188, -150}, {96, 8, 96}, BRUSH_ADD);

    doc.currentGroup = -1;
    // The doorway spans z 220 to 380. The first room ends at 234 and the second begins at 366, so
    // it cuts 14 units into each and leaves no wall between them.
    Box(doc, "door01", {0, -32, 300}, {128, 192, 160}, BRUSH_SUBTRACT);

    doc.currentGroup = second;
    Box(doc, "brick1", {0, 64, 750}, {768, 384, 768}, BRUSH_SUBTRACT);
    // Spans y 250 to 306: it overlaps the hall, whose top is at 256, by 6 units and stays below
    // the block's top at 320.
    Box(doc, "sky4", {0, 278, 750}, {640, 56, 640}, BRUSH_SUBTRACT);
    Box(doc, "wood1", {0, -124, 750}, {768, 8, 768}, BRUSH_ADD);
    StaircaseValues stairs;
    stairs.height = 160;
    stairs.width = 128;
    stairs.length = 320;
    GenerateStaircase(stairs, doc.scratchBrush);
    // At height 160 around y -40 the stairs start at -120, level with the top of the floor slab.
    Place(doc, "wood1", {-280, -40, 900}, BRUSH_ADD);
    SpheroidValues ball;
    ball.xSize = ball.ySize = ball.zSize = 160;
    ball.verticalBands = 12;
    ball.horizontalBands = 6;
    GenerateSpheroid(ball, doc.scratchBrush);
    Place(doc, "tech05_1", {160, 0, 820}, BRUSH_ADD);
    // Spans y -120 to -104, a shallow pool resting on the floor slab.
    Box(doc, "*water0", {160, -112, 1040}, {256, 16, 128}, BRUSH_ADD);

    Entity(doc, "info_player_start", {-60, -88, -260}, -1, {{"angle", "90"}});
    Entity(doc, "light", {-200, 120, -150}, first, {{"light", "300"}});
    Entity(doc, "light", {0, 180, 750}, second, {{"light", "400"}});
    Entity(doc, "light", {-280, 120, 1000}, second, {{"light", "200"}});

    // Leave the scratch brush as a new level has it: the default box at the origin.
    doc.currentGroup = -1;
    CKeldoBrush& b = doc.scratchBrush;
    GenerateBox(BoxValues{}, b);
    b.name = "tech05_1";
    b.operation = BRUSH_ADD;
    b.group = -1;
    b.placement.SetIdentity();
    b.position[0] = b.livePosition[0] = {0, 0, 0};
}

} // namespace

const std::vector<SampleLevel>& SampleLevels() {
    // Built on the first call and kept for the whole run, so the returned reference stays valid. A
    // further entry here is all make-sample-data needs to write another level.
    static const std::vector<SampleLevel> levels = {
        {"LEVEL.kld", "two rooms, a doorway, a column, stairs, a spheroid, water, a sky, lights", TwoRooms},
    };
    return levels;
}

} // namespace keldo::tool
