// SPDX-License-Identifier: GPL-2.0-or-later
#include "BrushTestSupport.h"

#include "brushes/PrimitiveValues.h"
#include "support/Fakes.h"

#include <gtest/gtest.h>

#include <cmath>

namespace keldo {
namespace {

using test::Near;
using test::ScopedAxisMask;

// Checks brush moves, turns, scales and shears by calling a drag and its end, then comparing live,
// committed and baked state. A move or turn drag changes live values through the process-wide axis
// mask, and the matching end call snaps and commits them. Set 0 is the brush's own transform; set
// 1 is a group transform about a pivot, baked into the placement when it ends. Tests set the mask
// through a scoped guard and hold shift through the fixture's fake input.
constexpr int kAll = kAxisX | kAxisY | kAxisZ;

// GoogleTest builds a new fixture for each test, but cases looped inside one test share the brush
// and must reset what they commit. Members are destroyed in reverse order, so input outlives the
// scopedInput built from it.
class BrushTransforms : public ::testing::Test {
protected:
    test::FakeInputState input;
    test::ScopedInput scopedInput{input};
    CKeldoBrush brush;

    // The state between gestures: no pending move matrix, live values equal to committed ones, and
    // group rotation, scale and shear at identity. The own scale and shear are left out because
    // they keep their values.
    void ExpectOutsideDragState() {
        EXPECT_EQ(brush.moveMatrix, Matrix4());
        for (int set = 0; set < 2; ++set) {
            EXPECT_EQ(brush.livePosition[set], brush.position[set]);
            EXPECT_EQ(brush.liveRotation[set], brush.rotation[set]);
        }
        EXPECT_EQ(brush.rotation[1], Vector3());
        EXPECT_EQ(brush.scale[1], Vector3(1, 1, 1));
        EXPECT_EQ(brush.shear[1], Vector3());
    }
    Vector3 PlacedOrigin() const {
        Vector3 o;
        return brush.placement.TransformPoint(o);
    }
};

TEST_F(BrushTransforms, MoveDragSubtractsEnabledDeltasAndShowsThemThroughTheMoveMatrix) {
    ScopedAxisMask mask(kAxisX);
    brush.MoveDrag(10, 10, 10);
    // The delta is subtracted, so +10 gives 0 - 10; y and z are masked off.
    EXPECT_EQ(brush.livePosition[0], Vector3(-10, 0, 0));
    EXPECT_TRUE(Near(brush.WorldOrigin(), {-10, 0, 0}));
    EXPECT_EQ(brush.position[0], Vector3());
    EXPECT_EQ(brush.placement, Matrix4()); // nothing committed yet

    // A mask changed in mid-drag affects only later deltas, so x keeps its -10.
    Globals().activeAxisMask = kAxisY | kAxisZ;
    brush.MoveDrag(1, 2, 3);
    EXPECT_EQ(brush.livePosition[0], Vector3(-10, -2, -3));
}

TEST_F(BrushTransforms, MoveEndSnapsHalvesUpAndCommitsIntoThePlacement) {
    struct Case {
        int mask;
        Vector3 drag;
        double step;
        Vector3 committed;
    };
    // The results follow floor(v / step + 0.5) * step on the negated drag: 32 / 64 + 0.5 = 1 gives
    // 64, but 31.9 / 64 + 0.5 = 0.998 gives 0.
    const Case cases[] = {
        {kAxisX, {40, 0, 0}, 64, {-64, 0, 0}},     // -40 snaps to -64
        {kAll, {2.5, -2.5, 0.4}, 1.0, {-2, 3, 0}}, // -2.5 rounds to -2, 2.5 to 3
        {kAxisX, {-31.9, 0, 0}, 64, {0, 0, 0}},        {kAxisY, {0, -32, 0}, 64, {0, 64, 0}},
        {kAll, {7.3, 0, 0}, 0.0, {-7.3, 0, 0}},        // a step of 0 leaves the value unsnapped
        {kAll, {-1e300, 0, 0}, 1e-300, {1e300, 0, 0}}, // a quotient that overflows leaves it too
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.committed.x);
        ScopedAxisMask mask(c.mask);
        // Placement, committed and live position are reset together; otherwise the previous case's
        // move would be added to this one.
        brush.placement.SetIdentity();
        brush.position[0] = brush.livePosition[0] = {};
        brush.MoveDrag(c.drag.x, c.drag.y, c.drag.z);
        brush.MoveEnd(c.step);
        EXPECT_TRUE(Near(brush.position[0], c.committed));
        EXPECT_TRUE(Near(PlacedOrigin(), c.committed));
        ExpectOutsideDragState();
    }
}

TEST_F(BrushTransforms, MoveEndSnapsOnlyEnabledComponents) {
    ScopedAxisMask mask(kAll);
    brush.MoveDrag(-3.3, 0, 0); // live x = 3.3
    // With x now masked off, MoveEnd still commits it but skips the snap, which would have given
    // 3.
    Globals().activeAxisMask = kAxisY;
    brush.MoveEnd(1.0);
    EXPECT_TRUE(Near(brush.position[0], {3.3, 0, 0}));
}

// With shift held, only the largest component moved since the last commit survives. Starting at
// 100 shows that the move is compared and not the position: a move of (-50, 3, 0) ends at (50,
// 100, 100).
TEST_F(BrushTransforms, MoveEndWithShiftKeepsTheDominantComponent) {
    struct Case {
        Vector3 move, committed;
    };
    const Case cases[] = {
        {{-50, 3, 0}, {-50, 0, 0}}, {{20, -20, 0}, {0, -20, 0}}, // a tie between x and y goes to y
        {{5, 5, 5}, {0, 0, 5}},                                  // z wins ties
        {{9, 1, -9}, {0, 0, -9}},                                // z ties with a dominant x
        {{1, 9, -9}, {0, 0, -9}},                                // z ties with a dominant y
    };
    ScopedAxisMask mask(kAll);
    input.shift = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.move.x);
        brush.placement.SetIdentity();
        brush.position[0] = brush.livePosition[0] = {100, 100, 100};
        brush.placement.Translate(100, 100, 100);
        brush.MoveDrag(-c.move.x, -c.move.y, -c.move.z);
        brush.MoveEnd(1.0);
        EXPECT_EQ(brush.position[0], Vector3(100, 100, 100) + c.committed);
        EXPECT_TRUE(Near(PlacedOrigin(), Vector3(100, 100, 100) + c.committed));
        ExpectOutsideDragState();
    }
}

TEST_F(BrushTransforms, MovesAccumulateAfterWhatThePlacementHolds) {
    ScopedAxisMask mask(kAll);
    // A quarter turn is 2048 of 8192 units and takes (1, 0, 0) to (0, 0, 1). The move comes after
    // it and adds 10 to world x.
    brush.placement.RotateY(2048); // a turned brush still moves along world axes
    brush.MoveDrag(-10, 0, 0);
    brush.MoveEnd(1.0);
    Vector3 p{1, 0, 0};
    brush.placement.TransformPoint(p);
    EXPECT_TRUE(Near(p, {10, 0, 1}));
}

TEST_F(BrushTransforms, RotateDragEnablesEachComponentByTheAxisItTurnsAbout) {
    struct Case {
        int mask;
        Vector3 live;
    };
    // The first argument turns about Y, the second about X and the third about Z, so the X bit
    // lets only the 200 through.
    const Case cases[] = {
        {kAxisX, {0, 200, 0}},
        {kAxisY, {100, 0, 0}},
        {kAxisZ, {0, 0, 300}},
        {kAll, {100, 200, 300}},
    };
    for (const Case& c : cases) {
        ScopedAxisMask mask(c.mask);
        CKeldoBrush b;
        b.RotateDrag(100, 200, 300, 0);
        EXPECT_EQ(b.liveRotation[0], c.live) << c.mask;
        EXPECT_EQ(b.rotation[0], Vector3());
        EXPECT_EQ(b.moveMatrix, Matrix4()); // set 0 is shown through the live rotation
    }
}

TEST_F(BrushTransforms, RotateEndSnapsComponentsByTheirOwnBits) {
    const double fifteenDegrees = 8192.0 / 24; // 341.333...
    struct Case {
        int mask;
        Vector3 live, committed;
    };
    // Snapping pairs bit X with component x, unlike RotateDrag, which pairs it with component y.
    // 700 / 341.33 = 2.05 rounds to 2 steps; 170 is just below half a step (170.67) and 171 just
    // above.
    const Case cases[] = {
        {kAxisX, {700, 700, 700}, {2 * fifteenDegrees, 700, 700}},
        // With only the Y bit the yaw is not snapped, the pitch is.
        {kAxisY, {700, 700, 700}, {700, 2 * fifteenDegrees, 700}},
        {kAxisZ, {700, 700, 170}, {700, 700, 0}},
        {kAll, {-fifteenDegrees / 2, 512, 171}, {0, 2 * fifteenDegrees, fifteenDegrees}}, // halves up
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        ScopedAxisMask mask(c.mask);
        brush.rotation[0] = {};
        brush.liveRotation[0] = c.live;
        brush.RotateEnd(fifteenDegrees, 0);
        EXPECT_TRUE(Near(brush.rotation[0], c.committed, 1e-9));
        EXPECT_EQ(brush.liveRotation[0], brush.rotation[0]);
    }
}

TEST_F(BrushTransforms, RotateEndWithShiftCommitsOnlyTheDominantComponent) {
    struct Case {
        Vector3 turn, committed;
    };
    const Case cases[] = {
        {{-50, 3, 0}, {-50, 0, 0}},
        {{20, -20, 0}, {0, -20, 0}},
        {{5, 5, 5}, {0, 0, 5}},
    };
    ScopedAxisMask mask(kAll);
    input.shift = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.turn.x);
        brush.rotation[0] = brush.liveRotation[0] = {1000, 1000, 1000};
        brush.RotateDrag(c.turn.x, c.turn.y, c.turn.z, 0);
        brush.RotateEnd(1.0, 0);
        EXPECT_EQ(brush.rotation[0], Vector3(1000, 1000, 1000) + c.committed);
        EXPECT_EQ(brush.liveRotation[0], brush.rotation[0]);
    }
}

TEST_F(BrushTransforms, RotateEndWithAZeroStepCommitsUnsnapped) {
    ScopedAxisMask mask(kAll);
    brush.RotateDrag(123.4, 0, 0, 0);
    brush.RotateEnd(0.0, 0);
    EXPECT_EQ(brush.rotation[0], Vector3(123.4, 0, 0));
}

TEST_F(BrushTransforms, GroupRotationTurnsAboutThePivotAndBakesIntoThePlacement) {
    ScopedAxisMask mask(kAxisY);
    GenerateBox(BoxValues{}, brush);
    brush.SetGroupPivot({100, 0, 0});
    brush.RotateDrag(2048, 0, 0, 1);
    // Seen from the pivot the origin is at (-100, 0, 0); a quarter turn takes that to (0, 0,
    // -100).
    EXPECT_TRUE(Near(brush.WorldOrigin(), {100, 0, -100})); // shown during the drag
    brush.RotateDrag(2048, 0, 0, 1);
    brush.RotateEnd(8192.0 / 360, 1);
    EXPECT_TRUE(Near(brush.WorldOrigin(), {200, 0, 0}, 1e-9));
    EXPECT_EQ(brush.rotation[0], Vector3()); // the own set is untouched
    EXPECT_EQ(brush.liveRotation[0], Vector3());
    EXPECT_EQ(brush.position[1], Vector3(100, 0, 0)); // the pivot stays
    ExpectOutsideDragState();
    // The box turned with it: its +X face now faces -X.
    brush.UpdateWorld();
    EXPECT_TRUE(Near(brush.boundsMin, {136, -64, -64}, 1e-9));
    EXPECT_TRUE(Near(brush.boundsMax, {264, 64, 64}, 1e-9));
}

TEST_F(BrushTransforms, ScaleDragShrinksForPositiveDeltasAndStopsAtATenth) {
    ScopedAxisMask mask(kAxisX);
    // Scale changes by -delta / 200, so 100 takes 1 to 0.5. The change is added, not multiplied.
    brush.ScaleDrag(100, 100, 100, 0);
    EXPECT_DOUBLE_EQ(brush.scale[0].x, 0.5);
    EXPECT_EQ(brush.scale[0].y, 1.0);
    brush.ScaleDrag(-100, 0, 0, 0);
    EXPECT_DOUBLE_EQ(brush.scale[0].x, 1.0);
    // The second step would reach 0 and is held at 0.1. The excess is not remembered, so the next
    // -100 gives 0.1 + 0.5.
    for (int i = 0; i < 5; ++i)
        brush.ScaleDrag(100, 0, 0, 0);
    EXPECT_EQ(brush.scale[0].x, 0.1);
    brush.ScaleDrag(-100, 0, 0, 0);
    EXPECT_DOUBLE_EQ(brush.scale[0].x, 0.6);
    brush.ScaleEnd(0); // the own scale is already committed
    EXPECT_DOUBLE_EQ(brush.scale[0].x, 0.6);
    EXPECT_EQ(brush.placement, Matrix4());
}

TEST_F(BrushTransforms, ScaleClampAppliesToEveryComponentAndToNotANumber) {
    ScopedAxisMask mask(kAxisX);
    // A zero drag with only X enabled still lifts y, so the clamp ignores the mask. NaN compares
    // false with any number, so a plain "less than 0.1" test would miss it.
    brush.scale[0] = {1, 0.05, std::nan("")};
    brush.ScaleDrag(0, 0, 0, 0);
    EXPECT_EQ(brush.scale[0], Vector3(1, 0.1, 0.1));
}

TEST_F(BrushTransforms, ShearDragGrowsForPositiveDeltasWithoutLimit) {
    ScopedAxisMask mask(kAxisX | kAxisZ);
    brush.ShearDrag(100, 100, -1000, 0);
    EXPECT_DOUBLE_EQ(brush.shear[0].x, 0.5);
    EXPECT_EQ(brush.shear[0].y, 0.0);
    EXPECT_DOUBLE_EQ(brush.shear[0].z, -5.0);
    brush.ShearEnd(0);
    EXPECT_EQ(brush.placement, Matrix4());
}

// Group scale and shear act about the pivot during the drag and are baked in at the end.
TEST_F(BrushTransforms, GroupScaleAndShearAboutThePivot) {
    ScopedAxisMask mask(kAll);
    brush.position[0] = brush.livePosition[0] = {10, 0, 0};
    brush.placement.Translate(10, 0, 0);
    brush.SetGroupPivot({0, 0, 0});
    brush.ScaleDrag(-200, 0, 0, 1); // scale x 2 about the origin
    EXPECT_TRUE(Near(brush.WorldOrigin(), {20, 0, 0}));
    brush.ScaleEnd(1);
    EXPECT_TRUE(Near(brush.WorldOrigin(), {20, 0, 0}));
    EXPECT_EQ(brush.scale[0], Vector3(1, 1, 1));
    ExpectOutsideDragState();

    // From this pivot the origin is at (0, 0, 10), so a shear of 1 adds 10 to x: 20 becomes 30.
    brush.SetGroupPivot({20, 0, -10});
    brush.ShearDrag(200, 0, 0, 1); // x' = x + z about the pivot
    EXPECT_TRUE(Near(brush.WorldOrigin(), {30, 0, 0}));
    brush.ShearEnd(1);
    EXPECT_TRUE(Near(brush.WorldOrigin(), {30, 0, 0}));
    EXPECT_EQ(brush.shear[0], Vector3());
    ExpectOutsideDragState();
}

// Only 0 and 1 name a set, and other numbers must be refused before they index anything. The own
// scale and shear need checks of their own because ExpectOutsideDragState skips them.
TEST_F(BrushTransforms, AnUnknownSetChangesNothing) {
    ScopedAxisMask mask(kAll);
    brush.RotateDrag(1, 1, 1, 2);
    brush.RotateEnd(1, -1);
    brush.ScaleDrag(100, 100, 100, 5);
    brush.ShearDrag(100, 100, 100, 2);
    brush.Reset(3);
    ExpectOutsideDragState();
    EXPECT_EQ(brush.scale[0], Vector3(1, 1, 1));
    EXPECT_EQ(brush.shear[0], Vector3());
}

} // namespace
} // namespace keldo
