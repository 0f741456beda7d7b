// SPDX-License-Identifier: GPL-2.0-or-later
#include "DocumentFixture.h"

#include "document/BrushAttributesDialog.h"

namespace keldo::test {
namespace {

// Checks the brush attributes dialog at the level of names and typed numbers, then through the
// group dialog. The prompts class stands in for the window: it counts the runs and lets a test
// edit the values, with true for OK. The last test follows a double click from the brush list
// through the dialog to the brush and back to the sorted list.
class AttributesDialogPrompts : public DialogPrompts {
public:
    std::function<bool(CBrushAttributesDialog&)> attributes;
    int attributesRuns = 0;
    bool RunAttributesDialog(CBrushAttributesDialog& d) override {
        ++attributesRuns;
        // With no function set the dialog counts as cancelled.
        return attributes ? attributes(d) : false;
    }
};

TEST(BrushAttributesTexts, ARenameTexturesEveryFaceAndTheSameNameKeepsTheirOwn) {
    CKeldoBrush brush;
    GenerateBox(BoxValues{}, brush);
    brush.polys[1].texture.name = TextureName("trim");
    CBrushAttributesDialog same(brush);
    // Apply with an unchanged name leaves the faces alone, so face 1 keeps "trim"; a new name
    // replaces the names of all faces.
    same.Apply(brush);
    EXPECT_EQ(brush.FaceName(1).str(), "trim");
    CBrushAttributesDialog renamed(brush);
    renamed.name = "metal2";
    renamed.Apply(brush);
    for (int i = 0; i < brush.polyCount; ++i)
        EXPECT_EQ(brush.FaceName(i).str(), "metal2");
}

TEST(BrushAttributesTexts, NumbersRoundTripAndATextThatIsNotANumberChangesNothing) {
    CKeldoBrush brush;
    brush.rotation[0] = {8192.0 / 24.0, 0, 0}; // 15 degrees
    CBrushAttributesDialog d(brush);
    CBrushAttributesDialog::Texts t = d.NumberTexts();
    EXPECT_EQ(t[CBrushAttributesDialog::Yaw], "15");
    EXPECT_EQ(t[CBrushAttributesDialog::ScaleX], "1");
    t[CBrushAttributesDialog::PositionX] = " 100 ";
    t[CBrushAttributesDialog::Pitch] = "90";
    // The result is an optional error, so an empty one means that the numbers were taken. The
    // blanks around 100 do no harm.
    EXPECT_FALSE(d.TakeNumberTexts(t));
    EXPECT_EQ(d.position.x, 100);
    d.Apply(brush);
    EXPECT_EQ(brush.rotation[0].y, 2048);
    EXPECT_EQ(brush.rotation[0].x, 341.33333333333337); // 15 degrees, as typed

    t[CBrushAttributesDialog::PositionY] = "7";
    t[CBrushAttributesDialog::ShearZ] = "abc";
    // The 7 for PositionY is valid, but the bad ShearZ refuses the whole set: position.y stays 0.
    const auto error = d.TakeNumberTexts(t);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->field, CBrushAttributesDialog::ShearZ);
    EXPECT_EQ(error->message, "Please enter a number.");
    EXPECT_EQ(d.position.y, 0); // nothing was taken
}

TEST_F(DocumentTest, BrushListDoubleClickEditsThatBrushThroughTheAttributesDialog) {
    AttributesDialogPrompts ap;
    doc.SetPrompts(&ap);
    doc.AppendGroup(CBGroup{});
    CKeldoBrush* a = Place(0, 0, 0);
    CKeldoBrush* b = Place(256, 0, 0);
    a->group = b->group = 0;
    a->name = "stone";
    b->name = "metal";
    CGroupDialog d(doc.groups, doc.brushList, 0);
    d.Open();
    ASSERT_EQ(d.brushItems.size(), 2u);
    ASSERT_EQ(d.brushItems[0].brush, b); // sorted by name

    EXPECT_FALSE(d.DoubleClickBrush(0, ap)); // cancelled
    EXPECT_EQ(ap.attributesRuns, 1);
    ap.attributes = [](CBrushAttributesDialog& attributes) {
        EXPECT_EQ(attributes.position, (Vector3{256, 0, 0}));
        attributes.position = {256, 64, 0};
        attributes.name = "wood";
        return true;
    };
    EXPECT_TRUE(d.DoubleClickBrush(0, ap));
    EXPECT_EQ(b->position[0], (Vector3{256, 64, 0}));
    EXPECT_EQ(b->name, "wood");
    // "metal" sorted before "stone", but "wood" sorts after it, so the brush moves from row 0 to
    // row 1.
    EXPECT_EQ(d.brushItems[1].brush, b); // listed under its new name
    EXPECT_EQ(d.brushItems[1].name, "wood");
    // Row 5 does not exist: the call returns false and the run count stays at 2, so no dialog was
    // opened.
    EXPECT_FALSE(d.DoubleClickBrush(5, ap));
    EXPECT_EQ(ap.attributesRuns, 2);
}

} // namespace
} // namespace keldo::test
