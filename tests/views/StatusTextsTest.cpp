// SPDX-License-Identifier: GPL-2.0-or-later
#include "views/StatusTexts.h"

#include "document/CommandIds.h"
#include "document/Document.h"
#include "settings/GlobalSettings.h"

#include <gtest/gtest.h>

namespace keldo {
namespace {

// A snap of 0 leaves the position as it is. Otherwise each shown coordinate goes to the nearest
// multiple of the step: 100 / 64 = 1.56 gives 2 x 64 = 128, and -7.25 with step 16 gives 0,
// printed without a minus sign.
TEST(StatusTexts, CursorPositionsInQuakeAxesSnappedToTheGrid) {
    struct Case {
        int viewType;
        Vector3 world;
        double snap;
        const char* text;
    } cases[] = {
        {cmd::kViewTop, {128, 0, -64}, 0, "X 128  Y -64"},   // editor z is Quake's Y
        {cmd::kViewSide, {0, 40, 300}, 0, "Y 300  Z 40"},    // editor y (up) is Quake's Z
        {cmd::kViewFront, {-7.25, 3.5, 0}, 0, "X -7.25  Z 3.5"},
        {cmd::kViewFront, {-7.25, 3.5, 0}, 16, "X 0  Z 0"},
        {cmd::kViewTop, {100, 0, -100}, 64, "X 128  Y -128"},
        {cmd::kViewTexture, {1, 2, 3}, 0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CursorText(c.viewType, c.world, c.snap), c.text) << c.viewType;
    EXPECT_EQ(CameraText({10, 20, -500}), "Camera 10 -500 20");
    // Numbers round to two decimals without trailing zeros, and a value that rounds to zero loses
    // its sign.
    EXPECT_EQ(StatusNumber(-0.001), "0");
    EXPECT_EQ(StatusNumber(12.3456), "12.35");
    EXPECT_EQ(StatusNumber(-0.5), "-0.5");
}

TEST(StatusTexts, ToolAndAxisLock) {
    // Bit 2 of the mask is Y: 5 = 1 + 4 lacks it, so Y is reported as locked.
    EXPECT_EQ(ToolText(cmd::kModeMoveRotate, 7, false), "Move/Rotate Brush, axes X Y Z");
    EXPECT_EQ(ToolText(cmd::kModeScale, 5, true), "Scale Brush, axes X Z (Y locked), group movement");
    EXPECT_EQ(ToolText(cmd::kModeCamera, 0, false), "Camera, every axis locked");
}

struct StatusLevel : ::testing::Test {
    CKELDODoc doc;
    // The mask is global and outlives the fixture. This initializer runs before the constructor
    // body sets 7, so the destructor can put the old value back.
    int savedMask = Globals().activeAxisMask;
    StatusLevel() { Globals().activeAxisMask = 7; }
    ~StatusLevel() override { Globals().activeAxisMask = savedMask; }
};

TEST_F(StatusLevel, NamesWhatIsEdited) {
    EXPECT_EQ(EditingText(doc), "New brush (0 placed)");
    doc.OnAddBrush();
    doc.OnSubtractBrush();
    CBGroup walls;
    walls.gName = "Walls";
    doc.AppendGroup(walls);
    doc.LastBrush()->group = 0;
    // The text follows currentBrush and the placed flag, set here by hand; the brush number is its
    // place in the list, counted from 1.
    doc.currentBrush = doc.LastBrush();
    doc.editingPlacedBrush = 1;
    EXPECT_EQ(EditingText(doc), "Brush 2 of 2, subtractive, group Walls");
    doc.currentBrush = doc.brushList;
    EXPECT_EQ(EditingText(doc), "Brush 1 of 2, additive");
}

TEST_F(StatusLevel, GeometryIdleAndDuringEachDrag) {
    // The default box, 128 on each side about the origin, moved to editor (64, 32, -16).
    doc.mode = cmd::kModeMoveRotate;
    doc.MoveStep(-64, -32, 16);
    EXPECT_EQ(GeometryText(doc, true), "Size 128 x 128 x 128  Position 64 -16 32");
    doc.EndMove();
    // Idle, the bounds replace the position: 64, -16 and 32, each minus and plus half of 128.
    EXPECT_EQ(GeometryText(doc, false), "Size 128 x 128 x 128  Bounds 0 -80 -32 to 128 48 96");
    doc.mode = cmd::kModeScale;
    doc.ScaleStep(0, -100, 0); // editor y (Quake Z) by half again
    EXPECT_EQ(GeometryText(doc, true), "Size 128 x 128 x 192  Position 64 -16 32");
    // A rotation shows the angle its end will commit: 15 degree steps.
    doc.mode = cmd::kModeMoveRotate;
    doc.RotateStep(400, 0, 0);
    EXPECT_EQ(GeometryText(doc, true), "Yaw 15\u00b0  Pitch 0\u00b0  Roll 0\u00b0");
    doc.EndRotate();
    doc.mode = cmd::kModeShear;
    doc.ShearStep(50, 0, 0);
    // Only the first 20 characters are compared, since the size after them depends on the earlier
    // scaling and rotation.
    EXPECT_EQ(GeometryText(doc, true).substr(0, 20), "Shear 0.25 0 0  Size");
    // The entity tool speaks of the current entity.
    doc.mode = cmd::kModeEntity;
    EXPECT_EQ(GeometryText(doc, false), "No entity");
    doc.OnPlaceLight();
    // During a drag the text reads dragOrigin, so setting it is enough to imitate one.
    doc.entities[0].dragOrigin = {16, 32, 48};
    EXPECT_EQ(GeometryText(doc, true), "light at 16 48 32");
}

} // namespace
} // namespace keldo
