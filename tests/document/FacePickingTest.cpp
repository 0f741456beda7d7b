// SPDX-License-Identifier: GPL-2.0-or-later
#include "brushes/PrimitiveValues.h"
#include "document/Document.h"

#include <gtest/gtest.h>

namespace keldo {
namespace {

// Appends a cube with the given side, made around the origin and then moved to its centre. The
// placement and both positions are given the same centre so that they agree. The reference
// returned is to the document's last brush, not to the local box, which ends with the call.
CKeldoBrush& AddBox(CKELDODoc& doc, const Vector3& centre, double side, const char* texture, int operation) {
    CKeldoBrush box;
    BoxValues v;
    v.topX = v.bottomX = v.topZ = v.bottomZ = v.height = side;
    GenerateBox(v, box);
    box.name = texture;
    box.operation = operation;
    box.placement.Translate(centre.x, centre.y, centre.z);
    box.position[0] = box.livePosition[0] = centre;
    doc.AppendBrush(box);
    return *doc.LastBrush();
}

// The face's plane coordinate along an axis (all its vertices share it).
double FaceAt(CKELDODoc& doc, const CKELDODoc::FacePick& pick, double Vector3::*axis) {
    // The world polygons are brought up to date before they are read. One vertex is enough only
    // when the face is square to the axis asked for, as the box faces in these tests are.
    CKeldoBrush* b = doc.PickedBrush(pick);
    b->UpdateWorld();
    return b->worldPolys[static_cast<size_t>(pick.face)].vertices[0].*axis;
}

// The world polygons of one brush face, as the views draw them.
std::vector<const BspNode*> WorldNodesOf(const CKELDODoc& doc, const CKeldoBrush* b, int face) {
    // Walks the whole tree with a stack of its own. Missing children are pushed like the others
    // and skipped when popped, so an empty world gives an empty list. A face may be split over
    // several nodes, so callers check every one found.
    std::vector<const BspNode*> found, stack{doc.world.root};
    while (!stack.empty()) {
        const BspNode* n = stack.back();
        stack.pop_back();
        if (!n)
            continue;
        if (n->brush == b && n->nPolNum == face)
            found.push_back(n);
        // Coplanar nodes hang on a link of their own and would be missed by following front and
        // back alone.
        stack.insert(stack.end(), {n->front, n->back, n->coplanar});
    }
    return found;
}

TEST(FacePicking, TheNearestFaceSeenIsPickedAndShiftAddsOrRemoves) {
    CKELDODoc doc;
    // The room spans -256 to 256 on each axis. The crate spans 68 to 132 in z and -32 to 32 in x
    // and y, so a ray at x = 100 passes it.
    CKeldoBrush& room = AddBox(doc, {0, 0, 0}, 512, "wall", BRUSH_SUBTRACT);
    CKeldoBrush& crate = AddBox(doc, {0, 0, 100}, 64, "crate", BRUSH_ADD);
    // From inside the room, looking along +Z: the crate's near face, not its far one or the room's.
    ASSERT_TRUE(doc.PickFace({0, 0, -200}, {0, 0, 1}, false));
    ASSERT_EQ(doc.pickedFaces.size(), 1u);
    EXPECT_EQ(doc.PickedBrush(doc.pickedFaces[0]), &crate);
    // 100 - 32 = 68 is the near face; the far one would be 132.
    EXPECT_DOUBLE_EQ(FaceAt(doc, doc.pickedFaces[0], &Vector3::z), 68.0);
    // Beside the crate: the room's far wall, seen from inside.
    ASSERT_TRUE(doc.PickFace({100, 0, -200}, {0, 0, 1}, true));
    ASSERT_EQ(doc.pickedFaces.size(), 2u);
    EXPECT_EQ(doc.PickedBrush(doc.pickedFaces[1]), &room);
    EXPECT_DOUBLE_EQ(FaceAt(doc, doc.pickedFaces[1], &Vector3::z), 256.0);
    // The same face again with Shift leaves the pick; without Shift it is the only one.
    ASSERT_TRUE(doc.PickFace({100, 0, -200}, {0, 0, 1}, true));
    EXPECT_EQ(doc.pickedFaces.size(), 1u);
    ASSERT_TRUE(doc.PickFace({100, 10, -200}, {0, 0, 1}, false));
    EXPECT_EQ(doc.pickedFaces.size(), 1u);
    // The count was 1 before as well, so it is the brush that shows the room's wall replaced the
    // crate's face.
    EXPECT_EQ(doc.PickedBrush(doc.pickedFaces[0]), &room);
    // Looking out of the room from outside it meets nothing: the pick is dropped.
    EXPECT_FALSE(doc.PickFace({0, 0, -1000}, {0, 0, -1}, false));
    EXPECT_TRUE(doc.pickedFaces.empty());
}

TEST(FacePicking, ABrowserPickTexturesThePickedFacesAtOnceAndUndoes) {
    CKELDODoc doc;
    AddBox(doc, {0, 0, 0}, 512, "wall", BRUSH_SUBTRACT);
    CKeldoBrush& crate = AddBox(doc, {0, 0, 100}, 64, "crate", BRUSH_ADD);
    // The world is built first so that there are drawn polygons for the texture change to reach.
    doc.BuildOpenedWorld();
    ASSERT_TRUE(doc.PickFace({0, 0, -200}, {0, 0, 1}, false));
    const int face = doc.pickedFaces[0].face;
    crate.polys[static_cast<size_t>(face)].texture.xOffset = 12.5; // an alignment the pick keeps
    // The alignment was written straight into the brush, so the world is brought in line before
    // the count is taken; any later rise then comes from ApplyTexture.
    doc.RetextureWorld();
    const uint64_t before = doc.ChangeCount();

    doc.ApplyTexture("metal1");
    EXPECT_GT(doc.ChangeCount(), before);
    EXPECT_EQ(crate.name, "crate") << "the brush keeps its texture";
    // A face without a texture of its own shows the brush's name, so the other faces still read
    // crate.
    for (int i = 0; i < crate.polyCount; ++i)
        EXPECT_EQ(crate.FaceName(i).str(), i == face ? "metal1" : "crate") << i;
    EXPECT_EQ(crate.polys[static_cast<size_t>(face)].texture.xOffset, 12.5);
    const auto nodes = WorldNodesOf(doc, &crate, face);
    // Without this check, the loop below would pass on an empty list and prove nothing.
    ASSERT_FALSE(nodes.empty());
    for (const BspNode* n : nodes)
        EXPECT_EQ(n->poly.texture.name.str(), "metal1");
    EXPECT_EQ(doc.UndoName(), "Texture Face");

    doc.OnUndo();
    // The brush is reached through the pick again, so this also needs the pick to outlast the
    // undo.
    EXPECT_EQ(doc.PickedBrush(doc.pickedFaces[0])->FaceName(face).str(), "crate");
    for (const BspNode* n : WorldNodesOf(doc, doc.PickedBrush(doc.pickedFaces[0]), face))
        EXPECT_EQ(n->poly.texture.name.str(), "crate");
    doc.OnRedo();
    EXPECT_EQ(doc.PickedBrush(doc.pickedFaces[0])->FaceName(face).str(), "metal1");
}

} // namespace
} // namespace keldo

namespace keldo {
namespace {

TEST(FaceAlignmentSteps, CopyPasteCarriesTextureAndAlignmentAndNudgeMovesTheOffsets) {
    CKELDODoc doc;
    CKeldoBrush& room = AddBox(doc, {0, 0, 0}, 512, "wall", BRUSH_SUBTRACT);
    doc.BuildOpenedWorld();
    EXPECT_FALSE(doc.PasteFaceAlignment()) << "nothing copied yet";
    ASSERT_TRUE(doc.PickFace({0, 0, 0}, {0, 0, 1}, false)); // the far wall
    const int far = doc.pickedFaces[0].face;
    // These values are set on the brush directly, so they are no undo step; the copy then takes
    // them from the picked face.
    room.polys[static_cast<size_t>(far)].texture.name = TextureName("trim");
    room.polys[static_cast<size_t>(far)].texture.xOffset = 3.25;
    room.polys[static_cast<size_t>(far)].texture.yScale = 0.5;
    ASSERT_TRUE(doc.CopyFaceAlignment());
    ASSERT_TRUE(doc.PickFace({0, 0, 0}, {1, 0, 0}, false)); // the east wall
    const int east = doc.pickedFaces[0].face;
    // The paste has to land on a face that does not hold the copied values yet.
    ASSERT_NE(east, far);
    // Shift keeps the east wall picked, so a single paste covers two faces.
    ASSERT_TRUE(doc.PickFace({0, 0, 0}, {-1, 0, 0}, true)); // and the west one
    ASSERT_TRUE(doc.PasteFaceAlignment());
    for (const auto& pick : doc.pickedFaces) {
        const FaceTexture& t = room.polys[static_cast<size_t>(pick.face)].texture;
        EXPECT_EQ(t.name.str(), "trim");
        EXPECT_EQ(t.xOffset, 3.25);
        EXPECT_EQ(t.yScale, 0.5);
        for (const BspNode* n : WorldNodesOf(doc, &room, pick.face))
            EXPECT_EQ(n->poly.texture, t);
    }
    EXPECT_EQ(doc.UndoName(), "Paste Alignment");
    ASSERT_TRUE(doc.NudgePickedFaces(16, -8));
    // The nudge adds to what was pasted: 3.25 + 16 = 19.25 across, and 0 - 8 = -8 down the other
    // offset.
    EXPECT_EQ(room.polys[static_cast<size_t>(east)].texture.xOffset, 19.25);
    EXPECT_EQ(room.polys[static_cast<size_t>(east)].texture.yOffset, -8);
    // The first undo takes back the nudge, the second the paste on both walls, which leaves the
    // east wall with the brush's own texture.
    doc.OnUndo();
    doc.OnUndo();
    EXPECT_EQ(room.FaceName(east).str(), "wall");
    for (const BspNode* n : WorldNodesOf(doc, &room, east))
        EXPECT_EQ(n->poly.texture.name.str(), "wall");
}

} // namespace
} // namespace keldo
