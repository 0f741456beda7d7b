// SPDX-License-Identifier: GPL-2.0-or-later
#include "views/GridSettingsForm.h"

#include <gtest/gtest.h>

namespace keldo {
namespace {

// Starting values for the tests below. Each test builds a form on such a dialog, edits the form's
// texts or flags, calls Accept or a preset, then reads the outcome from the error returned and
// from the same dialog. None of the numbers typed or preset later equals 64 or 15, so a value
// wrongly kept or wrongly written shows up.
CGridSettingsDialog Values() {
    CGridSettingsDialog v;
    v.gridSize = 64;
    v.rotationSnapDegrees = 15;
    v.useRotationSnap = 1;
    return v;
}

TEST(GridSettingsForm, GridSizeHeldFrom1To2500OnOk) {
    const char* range = "Please enter a number between 1 and 2500.";
    const struct {
        const char* text;
        // Null where the text is to be accepted.
        const char* message;
    } cases[] = {{"0.5", range},    {"0.999", range}, {"1", nullptr}, {"2500", nullptr},
                 {"2500.5", range}, {"3000", range},  {"-64", range}, {"grid", "Please enter a number."}};
    // 0.999 and 2500.5 lie just outside the limits, so rounding the first up to 1 or cutting the
    // second to 2500 before the range check would fail here.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        CGridSettingsDialog v = Values();
        CGridSettingsForm form(v);
        form.texts[CGridSettingsForm::GridSize] = c.text;
        auto error = form.Accept();
        if (c.message) {
            ASSERT_TRUE(error);
            EXPECT_EQ(error->field, CGridSettingsForm::GridSize);
            EXPECT_EQ(error->message, c.message);
            // A refused text must not reach the dialog.
            EXPECT_EQ(v.gridSize, 64);
        } else {
            EXPECT_FALSE(error);
        }
    }
}

TEST(GridSettingsForm, RotationStepOfZeroOrLessIsRefused) {
    // Negative zero compares equal to zero, so a check for less than zero alone would let "0" and
    // "-0" through.
    for (const char* text : {"0", "-15", "-0"}) {
        SCOPED_TRACE(text);
        CGridSettingsDialog v = Values();
        CGridSettingsForm form(v);
        form.texts[CGridSettingsForm::RotationDegrees] = text;
        auto error = form.Accept();
        ASSERT_TRUE(error);
        EXPECT_EQ(error->field, CGridSettingsForm::RotationDegrees);
    }
    CGridSettingsDialog v = Values();
    CGridSettingsForm form(v);
    form.texts[CGridSettingsForm::RotationDegrees] = "7.5";
    form.showCoarseGrid = true;
    form.useRotationSnap = false;
    ASSERT_FALSE(form.Accept());
    EXPECT_EQ(v.rotationSnapDegrees, 7.5);
    EXPECT_EQ(v.showCoarseGrid, 1);
    EXPECT_EQ(v.useRotationSnap, 0);
}

TEST(GridSettingsForm, PresetWithAnOutOfRangeGridTellsAndStillSetsItsValue) {
    CGridSettingsDialog v = Values();
    CGridSettingsForm form(v);
    form.texts[CGridSettingsForm::GridSize] = "3000";
    auto error = form.RotationPreset(45);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->message, "Please enter a number between 1 and 2500.");
    EXPECT_EQ(v.rotationSnapDegrees, 45);
    // The refused text gives way to the value held.
    EXPECT_EQ(form.texts[CGridSettingsForm::GridSize], "64");
    EXPECT_EQ(form.texts[CGridSettingsForm::RotationDegrees], "45");

    // This time the refused text is in the very field the preset sets: the error is still
    // returned, yet 8 replaces both the text and the held 64.
    form.texts[CGridSettingsForm::GridSize] = "0.5";
    error = form.GridPreset(8);
    ASSERT_TRUE(error);
    EXPECT_EQ(v.gridSize, 8);
    EXPECT_EQ(form.texts[CGridSettingsForm::GridSize], "8");

    // A valid preset takes the other controls in as they stand.
    form.texts[CGridSettingsForm::RotationDegrees] = "22.5";
    form.showFineGrid = true;
    EXPECT_FALSE(form.GridPreset(32));
    EXPECT_EQ(v.gridSize, 32);
    EXPECT_EQ(v.rotationSnapDegrees, 22.5);
    EXPECT_EQ(v.showFineGrid, 1);
}

} // namespace
} // namespace keldo
