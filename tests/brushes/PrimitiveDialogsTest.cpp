// SPDX-License-Identifier: GPL-2.0-or-later
#include "brushes/PrimitiveDialogs.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace keldo {
namespace {

// Checks the path of primitive settings from stored values to dialog text and back. A dialog is
// built on a values struct and formats its numbers into texts, which the tests edit as a user
// would. Accept parses and range-checks the texts, then either writes the struct and returns
// nothing, or returns the refused field with a message. ReadReal, ReadInteger and FieldText do the
// conversions underneath, and a table-driven helper runs the range checks for three of the
// dialogs.
TEST(FieldExchange, ReadsWholeNumbersAndRefusesEverythingElse) {
    struct Case {
        const char* text;
        std::optional<double> real;
        std::optional<int> integer;
    };
    // An integer must be written as one: "1e3" is a valid real but no integer. The last rows sit
    // on both ends of int and just past the upper one, where only the real reading succeeds.
    // "1e400" exceeds the range of double and is refused rather than read as infinity.
    const Case cases[] = {
        {"128", 128, 128},
        {"  -3  ", -3, -3},
        {"+7", 7, 7},
        {"2.5", 2.5, std::nullopt},
        {"1e3", 1000, std::nullopt},
        {"", std::nullopt, std::nullopt},
        {"   ", std::nullopt, std::nullopt},
        {"abc", std::nullopt, std::nullopt},
        {"12abc", std::nullopt, std::nullopt},
        {"1 2", std::nullopt, std::nullopt},
        {"1,5", std::nullopt, std::nullopt}, // a comma is not a decimal point, whatever the locale
        {"inf", std::nullopt, std::nullopt},
        {"nan", std::nullopt, std::nullopt},
        {"1e400", std::nullopt, std::nullopt},
        {"+-3", std::nullopt, std::nullopt},
        {"2147483647", 2147483647.0, INT_MAX},
        {"-2147483648", -2147483648.0, INT_MIN},
        {"2147483648", 2147483648.0, std::nullopt},
        {"99999999999999999999", 1e20, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ReadReal(c.text), c.real);
        EXPECT_EQ(ReadInteger(c.text), c.integer);
    }
}

TEST(FieldExchange, TextReadsBackAsTheSameValue) {
    EXPECT_EQ(FieldText(128.0), "128");
    EXPECT_EQ(FieldText(-0.5), "-0.5");
    EXPECT_EQ(FieldText(0.1), "0.1");
    EXPECT_EQ(FieldText(8), "8");
    // These values need many digits or an exponent, so a format with fixed precision would fail
    // here. nextafter(1, 2) differs from 1 only in the last bit of a double.
    for (double v : {1.0 / 3.0, 1e20, -1e-300, 2048.0 / 8192.0 * 360.0, std::nextafter(1.0, 2.0)})
        EXPECT_EQ(ReadReal(FieldText(v)), v) << FieldText(v);
}

TEST(BoxDialog, ShowsStoredValuesAndStoresNumbersOnOk) {
    BoxValues values;
    values.topX = 0;
    values.height = -32.5;
    values.hollow = true;
    CBoxDialog dialog(values);
    EXPECT_EQ(dialog.texts[CBoxDialog::TopX], "0");
    EXPECT_EQ(dialog.texts[CBoxDialog::Height], "-32.5");
    EXPECT_EQ(dialog.Picture(), PrimitivePicture::HollowBox);

    // Edits stay in the dialog until Accept. Picture follows the dialog's own hollow flag, so it
    // changes at once while values.hollow is still true.
    dialog.texts[CBoxDialog::BottomZ] = "-7";
    dialog.texts[CBoxDialog::WallThickness] = " 1e3 ";
    dialog.hollow = false;
    EXPECT_EQ(dialog.Picture(), PrimitivePicture::SolidBox);
    // Accept returns an error when it refuses, so a false result means that the values were
    // stored.
    ASSERT_FALSE(dialog.Accept());
    EXPECT_EQ(values.bottomZ, -7);
    EXPECT_EQ(values.wallThickness, 1000);
    EXPECT_FALSE(values.hollow);
}

TEST(BoxDialog, TextThatIsNotANumberStoresNothing) {
    BoxValues values;
    CBoxDialog dialog(values);
    // Three edits surround the refused field: a good number before it, a second bad text after it
    // and a changed flag. None may reach the struct, so Accept has to read the fields completely
    // before it writes.
    dialog.texts[CBoxDialog::TopX] = "10";
    dialog.texts[CBoxDialog::BottomX] = "ten";
    dialog.texts[CBoxDialog::Height] = "";
    dialog.hollow = true;
    auto error = dialog.Accept();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->field, CBoxDialog::BottomX); // the first refused field, in the dialog's order
    EXPECT_EQ(error->message, "Please enter a number.");
    // The field before the refused one is not half-stored either.
    EXPECT_EQ(values.topX, 128);
    EXPECT_FALSE(values.hollow);
}

TEST(BoxDialog, DefaultsResetEveryFieldAndTheSolidPicture) {
    BoxValues values;
    values.topX = values.topZ = values.bottomX = values.bottomZ = values.height = 1;
    values.wallThickness = 2;
    values.hollow = true;
    CBoxDialog dialog(values);
    // Defaults must replace unreadable text too, or the later Accept would fail. It changes only
    // the dialog; the struct receives 128 when Accept runs.
    dialog.texts[CBoxDialog::TopZ] = "garbage";
    dialog.Defaults();
    for (const std::string& text :
         {dialog.texts[0], dialog.texts[1], dialog.texts[2], dialog.texts[3], dialog.texts[4]})
        EXPECT_EQ(text, "128");
    EXPECT_EQ(dialog.texts[CBoxDialog::WallThickness], "16");
    EXPECT_EQ(dialog.Picture(), PrimitivePicture::SolidBox);
    ASSERT_FALSE(dialog.Accept());
    EXPECT_EQ(values.height, 128);
    EXPECT_FALSE(values.hollow);
}

// One row of a range table: the text typed into one field, with the others left at their defaults.
struct RangeCase {
    int field;
    const char* text;
    const char* message; // nullptr: accepted
};

// Each row gets new values and a new dialog, so a refusal can only come from the field under test,
// provided the defaults are valid. The failed ASSERT_TRUE returns from this function alone: the
// remaining rows are skipped, but the calling test goes on.
template <class Dialog, class Values> void CheckRanges(const RangeCase* begin, const RangeCase* end) {
    for (const RangeCase* c = begin; c != end; ++c) {
        SCOPED_TRACE(std::string("field ") + std::to_string(c->field) + " text \"" + c->text + "\"");
        Values values;
        Dialog dialog(values);
        dialog.texts[static_cast<size_t>(c->field)] = c->text;
        auto error = dialog.Accept();
        if (c->message) {
            ASSERT_TRUE(error);
            EXPECT_EQ(error->field, c->field);
            EXPECT_EQ(error->message, c->message);
        } else {
            EXPECT_FALSE(error);
        }
    }
}

TEST(SpheroidDialog, BandCountsAreIntegersWithinTheirRanges) {
    using D = CSpheroidDialog;
    const char* vRange = "Please enter an integer between 3 and 100.";
    const char* hRange = "Please enter an integer between 2 and 100.";
    // Parsing comes before the range, so "8.0" gets the integer message although 8 is allowed.
    // Fields are judged singly: 3 vertical bands pass beside the default 4 horizontal ones, and
    // RunSpheroidCommand applies the rule that compares the two counts.
    const RangeCase cases[] = {
        {D::VerticalBands, "2", vRange},
        {D::VerticalBands, "3", nullptr},
        {D::VerticalBands, "100", nullptr},
        {D::VerticalBands, "101", vRange},
        {D::VerticalBands, "-5", vRange},
        {D::VerticalBands, "8.0", "Please enter an integer."},
        {D::HorizontalBands, "1", hRange},
        {D::HorizontalBands, "2", nullptr},
        {D::HorizontalBands, "100", nullptr},
        {D::HorizontalBands, "101", hRange},
        {D::HorizontalBands, "x", "Please enter an integer."},
        {D::XSize, "0", nullptr},
        {D::WallThickness, "-16", nullptr},
        {D::ZSize, "big", "Please enter a number."},
    };
    CheckRanges<CSpheroidDialog, SpheroidValues>(std::begin(cases), std::end(cases));
}

TEST(SpheroidDialog, PictureFollowsHollowAndDefaultsResetIt) {
    SpheroidValues values;
    values.hollow = 1;
    values.verticalBands = 20;
    CSpheroidDialog dialog(values);
    EXPECT_EQ(dialog.Picture(), PrimitivePicture::HollowSpheroid);
    EXPECT_EQ(dialog.texts[CSpheroidDialog::VerticalBands], "20");
    dialog.Defaults();
    EXPECT_EQ(dialog.Picture(), PrimitivePicture::SolidSpheroid);
    EXPECT_EQ(dialog.texts[CSpheroidDialog::XSize], "256");
    EXPECT_EQ(dialog.texts[CSpheroidDialog::VerticalBands], "8");
    EXPECT_EQ(dialog.texts[CSpheroidDialog::HorizontalBands], "4");

    dialog.texts[CSpheroidDialog::HorizontalBands] = "6";
    // The spheroid's hollow is an int and not a bool, so it is stored and compared as 1.
    dialog.hollow = 1;
    ASSERT_FALSE(dialog.Accept());
    EXPECT_EQ(values.horizontalBands, 6);
    EXPECT_EQ(values.hollow, 1);
}

TEST(CylinderDialog, StripesAndWallThicknessWithinTheirRanges) {
    using D = CCylinderDialog;
    const char* stripes = "Please enter a number between 3 and 31.";
    const char* wall = "Please enter a number between 1 and 10000.";
    // Both ends are inclusive and tested on the untruncated number, so 31.01 is refused although
    // it would truncate to 31. Empty text is reported as no number, not as out of range.
    const RangeCase cases[] = {
        {D::Stripes, "2.99", stripes},       {D::Stripes, "3", nullptr},
        {D::Stripes, "6.9", nullptr},        {D::Stripes, "31", nullptr},
        {D::Stripes, "31.01", stripes},      {D::WallThickness, "0.5", wall},
        {D::WallThickness, "1", nullptr},    {D::WallThickness, "10000", nullptr},
        {D::WallThickness, "10000.5", wall}, {D::WallThickness, "", "Please enter a number."},
        {D::TopXOffset, "-100", nullptr},    {D::BottomZSize, "0", nullptr},
    };
    CheckRanges<CCylinderDialog, CylinderValues>(std::begin(cases), std::end(cases));
}

TEST(CylinderDialog, StoresFractionalStripesAndTypeAndDefaultsResetThem) {
    CylinderValues values;
    CCylinderDialog dialog(values);
    EXPECT_EQ(dialog.texts[CCylinderDialog::Height], "512");
    EXPECT_EQ(dialog.Picture(), PrimitivePicture::Cylinder);
    dialog.texts[CCylinderDialog::Stripes] = "6.9"; // the generator truncates; the dialog keeps it
    dialog.texts[CCylinderDialog::TopXOffset] = "100";
    dialog.type = 2;
    ASSERT_FALSE(dialog.Accept());
    EXPECT_EQ(values.stripes, 6.9);
    EXPECT_EQ(values.topXOffset, 100);
    EXPECT_EQ(values.type, 2);

    // A second dialog on the same struct shows what a user sees on reopening: 6.9, not the 6
    // stripes that are built.
    CCylinderDialog again(values);
    EXPECT_EQ(again.texts[CCylinderDialog::Stripes], "6.9");
    EXPECT_EQ(again.type, 2);
    again.Defaults();
    EXPECT_EQ(again.texts[CCylinderDialog::Stripes], "6");
    EXPECT_EQ(again.texts[CCylinderDialog::TopXOffset], "0");
    EXPECT_EQ(again.type, 0);
}

TEST(StaircaseDialog, RefusesFewerThanOneStair) {
    using D = CStaircaseDialog;
    const char* stairs = "Please enter a number between 1 and 16383.";
    // The upper limit matches what GenerateStaircase can fit in a brush: 4 polygons per stair plus
    // 2, or 65534 for 16383 stairs. 0.99 is refused because it would truncate to no stair at all.
    const RangeCase cases[] = {
        {D::Stairs, "0", stairs},
        {D::Stairs, "0.99", stairs},
        {D::Stairs, "-8", stairs},
        {D::Stairs, "1", nullptr},
        {D::Stairs, "7.9", nullptr},
        {D::Stairs, "16383", nullptr},
        {D::Stairs, "16384", stairs},
        {D::Stairs, "1e9", stairs},
        {D::Height, "-128", nullptr},
        {D::Width, "0", nullptr},
        {D::Length, "long", "Please enter a number."},
    };
    CheckRanges<CStaircaseDialog, StaircaseValues>(std::begin(cases), std::end(cases));
}

TEST(StaircaseDialog, RoundTripsItsValues) {
    StaircaseValues values;
    CStaircaseDialog dialog(values);
    EXPECT_EQ(dialog.texts[CStaircaseDialog::Width], "64");
    EXPECT_EQ(dialog.texts[CStaircaseDialog::Stairs], "8");
    EXPECT_FALSE(dialog.ramp);
    // Length has to survive beside Width and Height, so it gets a value that no default uses.
    dialog.texts[CStaircaseDialog::Length] = "300";
    dialog.texts[CStaircaseDialog::Stairs] = "7.9";
    dialog.ramp = true;
    ASSERT_FALSE(dialog.Accept());
    CStaircaseDialog again(values);
    EXPECT_EQ(again.texts[CStaircaseDialog::Length], "300");
    EXPECT_EQ(again.texts[CStaircaseDialog::Stairs], "7.9");
    EXPECT_TRUE(again.ramp);
}

} // namespace
} // namespace keldo
