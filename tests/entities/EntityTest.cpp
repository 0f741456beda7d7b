// SPDX-License-Identifier: GPL-2.0-or-later
#include "entities/Entity.h"
#include "document/CommandIds.h"
#include "archive/TextArchive.h"
#include "entities/ClassTable.h"
#include "settings/GlobalSettings.h"

#include "support/Fakes.h"

#include <gtest/gtest.h>

namespace keldo {
namespace {

// The origin is read after the pairs are added, because ReadOrigin takes it from the keys. A row
// without an origin key comes out as ENTITY_NO_ORIGIN.
CEntity FromRow(const ClassRow& row) {
    CEntity e;
    for (const auto& [k, v] : row.pairs)
        e.AddPair(k, v);
    e.ReadOrigin();
    return e;
}

const ClassRow& Row(const std::string& classname) {
    for (const ClassRow& r : ClassTable())
        if (r.Classname() == classname)
            return r;
    // An unknown name throws, so a mistyped class fails its test at once instead of comparing
    // against some other row.
    throw std::runtime_error("no class " + classname);
}

// Sets the global axis mask for one scope and puts the former one back. Masks may nest in a scope:
// the later one is destroyed first and restores the mask the earlier one had set.
class AxisMask {
public:
    explicit AxisMask(int mask) : old_(Globals().activeAxisMask) { Globals().activeAxisMask = mask; }
    ~AxisMask() { Globals().activeAxisMask = old_; }

private:
    int old_;
};

TEST(ClassTable, HasTheClassesInTableOrder) {
    const auto& t = ClassTable();
    // The size must hold before the indexes below are used, the last of which is 70.
    ASSERT_EQ(t.size(), 71u);
    EXPECT_EQ(t[0].Classname(), "info_intermission");
    EXPECT_EQ(t[11].Classname(), "ambient_swamp2");
    EXPECT_EQ(t[12].Classname(), "func_door");
    EXPECT_EQ(t[13].Classname(), "func_door_secret");
    EXPECT_EQ(t[17].Classname(), "func_plat");
    EXPECT_EQ(t[18].Classname(), "func_dm_only");
    EXPECT_EQ(t[19].Classname(), "item_cells");
    EXPECT_EQ(t[34].Classname(), "light");
    EXPECT_EQ(t[41].Classname(), "monster_army");
    EXPECT_EQ(t[52].Classname(), "path_corner");
    EXPECT_EQ(t[55].Classname(), "trigger_teleport");
    EXPECT_EQ(t[58].Classname(), "trigger_counter");
    EXPECT_EQ(t[64].Classname(), "trigger_relay");
    EXPECT_EQ(t[65].Classname(), "weapon_supershotgun");
    EXPECT_EQ(t[70].Classname(), "weapon_lightning");
}

TEST(ClassTable, RowsCarryTheirDefaultPairs) {
    using P = std::vector<std::pair<std::string, std::string>>;
    // Pairs are compared as a vector, so their order counts as well as their contents.
    EXPECT_EQ(Row("func_plat").pairs, (P{{"classname", "func_plat"},
                                         {"angle", "-1"},
                                         {"speed", "100"},
                                         {"sounds", "1"},
                                         {"wait", "4"},
                                         {"height", "128"}}));
    EXPECT_EQ(Row("func_door_secret").pairs[2], (std::pair<std::string, std::string>{"speed", "10"}));
    EXPECT_EQ(Row("light_fluoro").pairs,
              (P{{"classname", "light_fluoro"}, {"origin", "1 1 1"}, {"light", "300"}}));
    // Pairs with an empty value stay in the row; they are not dropped.
    EXPECT_EQ(Row("path_corner").pairs,
              (P{{"classname", "path_corner"}, {"origin", "1 1 1"}, {"target", ""}, {"targetname", ""}}));
    EXPECT_EQ(Row("trigger_setskill").pairs,
              (P{{"classname", "trigger_setskill"}, {"style", "32"}, {"wait", ""}, {"delay", ""}}));
    EXPECT_EQ(Row("trigger_once").pairs.size(), 5u);
}

TEST(Entity, PointAndBrushClassesFromTheTable) {
    const CEntity ogre = FromRow(Row("monster_ogre"));
    EXPECT_EQ(ogre.eStyle, ENTITY_POINT);
    EXPECT_EQ(ogre.eOrigin, (Vector3{1, 1, 1}));
    EXPECT_EQ(ogre.dragOrigin, (Vector3{1, 1, 1}));
    EXPECT_EQ(ogre.GetClassname(), "monster_ogre");
    EXPECT_EQ(FromRow(Row("func_door")).eStyle, ENTITY_NO_ORIGIN);
}

TEST(Entity, KeysIgnoreCaseAndSetValueNeverAdds) {
    CEntity e;
    // AddPair does not merge keys that differ only in case, so both pairs exist and the lookups
    // below must settle on the first.
    e.AddPair("Origin", "10 20 30");
    e.AddPair("origin", "1 2 3");
    EXPECT_EQ(e.GetValue("ORIGIN"), "10 20 30");
    e.ReadOrigin();
    EXPECT_EQ(e.eOrigin, (Vector3{10, 20, 30}));
    // There is no light key, so nothing is set and the count stays at 2.
    e.SetValue("light", "300");
    EXPECT_EQ(e.PairCount(), 2);
    e.SetValue("oRiGiN", "5 5 5");
    EXPECT_EQ(e.values[0], "5 5 5");
    EXPECT_EQ(e.values[1], "1 2 3");
}

TEST(Entity, CopyFromAppendsPairsAndKeepsOwnColour) {
    CEntity source = FromRow(Row("light"));
    source.colour = kRed;
    source.eGroup = 3;
    CEntity copy;
    copy.AddPair("first", "1");
    copy.CopyFrom(source);
    // One pair of its own plus the three of the light row; the copied pairs follow those already
    // there.
    EXPECT_EQ(copy.PairCount(), 4);
    EXPECT_EQ(copy.keys[0], "first");
    EXPECT_EQ(copy.keys[1], "classname");
    EXPECT_EQ(copy.eGroup, 3);
    EXPECT_EQ(copy.colour, kWhite);
}

TEST(Entity, ImportOriginSwapsQuakeAxesAndRewritesTheKey) {
    CEntity e;
    e.AddPair("origin", "10 20 30");
    e.ImportOrigin();
    // The second and third numbers change places, in eOrigin and in the key alike, so a later
    // ReadOrigin gives the same point.
    EXPECT_EQ(e.eOrigin, (Vector3{10, 30, 20}));
    EXPECT_EQ(e.GetValue("origin"), "10 30 20");
}

TEST(Entity, DragStepsTruncateTowardZero) {
    AxisMask mask(kAxisX | kAxisY | kAxisZ);
    CEntity e;
    e.AddPair("origin", "10 0 0");
    e.ReadOrigin();
    // The step is subtracted from dragOrigin: 10 - 0.4 is 9.6, cut to 9. A negative step therefore
    // moves it up.
    e.MoveDrag(0.4, 0, 0);
    EXPECT_EQ(e.dragOrigin.x, 9); // 9.6
    e.dragOrigin.x = 10;
    e.MoveDrag(-3.7, 0, 0);
    EXPECT_EQ(e.dragOrigin.x, 13); // 13.7
    // Only enabled axes move; entities without an origin never do.
    AxisMask onlyX(kAxisX);
    e.MoveDrag(0, 5, 5);
    EXPECT_EQ(e.dragOrigin, (Vector3{13, 0, 0}));
    CEntity door = FromRow(Row("func_door"));
    door.dragOrigin = {};
    door.MoveDrag(10, 10, 10);
    EXPECT_EQ(door.dragOrigin, Vector3{});
}

TEST(Entity, EndOfDragSnapsAndShiftKeepsTheDominantAxis) {
    AxisMask mask(kAxisX | kAxisY | kAxisZ);
    test::FakeInputState input;
    // MoveEnd sees the shift key through this fake input, which starts with shift up.
    test::ScopedInput scoped(input);
    CEntity e;
    e.AddPair("origin", "0 0 0");
    e.ReadOrigin();
    e.dragOrigin = {95, 33, -31};
    // On a grid of 64 each axis goes to the nearest line: 95 to 64, 33 to 64 and -31 to 0.
    e.MoveEnd(64);
    EXPECT_EQ(e.eOrigin, (Vector3{64, 64, 0}));
    EXPECT_EQ(e.dragOrigin, e.eOrigin);
    EXPECT_EQ(e.GetValue("origin"), "64 64 0");

    // x and y tie at 64 and z is 0: y moves.
    e.eOrigin = e.dragOrigin = {};
    e.dragOrigin = {95, 33, -31};
    input.shift = true;
    e.MoveEnd(64);
    EXPECT_EQ(e.eOrigin, (Vector3{0, 64, 0}));
    EXPECT_EQ(e.dragOrigin, e.eOrigin);
    // The key still held "64 64 0" from the first drag, so this shows that MoveEnd rewrites it
    // after the shift rule has taken x back to 0.
    EXPECT_EQ(e.GetValue("origin"), "0 64 0");
}

TEST(Entity, PlaneDistanceUsesTheViewsAxes) {
    CEntity e;
    e.AddPair("origin", "100 500 0");
    e.ReadOrigin();
    // A bare top-view point (y zero) ignores the entity's y: exactly 100 away.
    EXPECT_DOUBLE_EQ(e.PlaneDistance({0.0001, 0, 0}), 100 - 0.0001);
    // Only x and z count in the top view: 200 - 100 is 100, and the entity's y of 500 adds
    // nothing.
    EXPECT_DOUBLE_EQ(e.PlaneDistance({200, 0, 0}, cmd::kViewTop), 100);
    EXPECT_DOUBLE_EQ(e.PlaneDistance({0, 0, 0}, cmd::kViewTop), 100);
    // On the x = 0 line the zero rule would think the point came from a side view.
    EXPECT_NE(e.PlaneDistance({0, 0, 0}), 100);
    CEntity door = FromRow(Row("func_door"));
    // An entity without an origin answers this fixed large value, whatever the point.
    EXPECT_EQ(door.PlaneDistance({1, 0, 1}, cmd::kViewTop), 100000.0);
}

TEST(Entity, InBoxIsInclusiveOnTheViewsAxes) {
    CEntity e;
    e.AddPair("origin", "64 999 -64");
    e.ReadOrigin();
    // The origin lies on two edges at once, x at 64 and z at -64, and both count as inside. Its y
    // of 999 is not tested in the top view.
    EXPECT_TRUE(e.InBox({-64, 0, -64}, {64, 0, 64}, cmd::kViewTop));
    // Raising the lower z edge by one, to -63, leaves the origin's -64 outside.
    EXPECT_FALSE(e.InBox({-64, 0, -63}, {64, 0, 64}, cmd::kViewTop));
    EXPECT_TRUE(e.InBox({-64, 0, -64}, {64, 0, 64})); // y of the origin takes the box's zero
    // The side view tests y and z only: 999 fits, but -64 is one above the upper edge of -65. The
    // x of 64 does not matter, as the next check shows.
    EXPECT_FALSE(e.InBox({0, 900, -100}, {0, 1000, -65}, cmd::kViewSide));
    EXPECT_TRUE(e.InBox({0, 900, -100}, {0, 1000, -64}, cmd::kViewSide));
}

TEST(Entity, MapPairsWriteTheOriginInQuakeAxes) {
    CEntity e;
    e.AddPair("classname", "light");
    e.AddPair("ORIGIN", "ignored");
    // eOrigin is set directly, without touching the key, to show that the export writes eOrigin
    // and not the key's stored text.
    e.eOrigin = {10.7, -3.2, 5.9};
    std::string out;
    e.WriteMapPairs(out);
    EXPECT_EQ(out, "{\n\"classname\"\t\"light\"\n\"ORIGIN\"\t\"10 5 -3\"\n");
}

TEST(Entity, DrawColourRule) {
    CEntity e;
    e.colour = kBlue;
    EXPECT_EQ(EntityDrawColour(e, false), kBlue);
    EXPECT_EQ(EntityDrawColour(e, true), kRed);
    e.eFlags |= ENTITY_SELECTED;
    // The selected flag wins over the second argument: cyan comes out whether it is true or false.
    EXPECT_EQ(EntityDrawColour(e, true), kCyan);
    EXPECT_EQ(EntityDrawColour(e, false), kCyan);
}

TEST(EntityRecord, RoundTripsWithEmptyKeysAndValues) {
    CEntity e = FromRow(Row("path_corner"));
    // Together with the empty target values of path_corner this covers both cases, an empty key
    // and an empty value.
    e.AddPair("", "lonely");
    e.eGroup = 2;
    e.eFlags = 3;
    e.eOrigin = {1.5, -2, 3};
    TextArchive out = TextArchive::ForWriting();
    e.Write(out);
    // An empty text is still written as a line, with the space after its letter, so keys and
    // values stay paired when read back.
    EXPECT_NE(out.Output().find("\r\nV \r\n"), std::string::npos);
    EXPECT_NE(out.Output().find("\r\nK \r\n"), std::string::npos);

    // The extra line after the record shows where Read stops.
    TextArchive in = TextArchive::FromText(out.Output() + "after\r\n");
    CEntity back;
    back.Read(in);
    EXPECT_EQ(back.keys, e.keys);
    EXPECT_EQ(back.values, e.values);
    EXPECT_EQ(back.eGroup, 2);
    EXPECT_EQ(back.eFlags, 3);
    EXPECT_EQ(back.eStyle, e.eStyle);
    EXPECT_EQ(back.eOrigin, e.eOrigin);
    ASSERT_TRUE(in.ReadLine()); // the end line was consumed
    in.TrimLine();
    EXPECT_EQ(in.line, "after");
}

TEST(EntityRecord, MissingHeaderReadsNothingAndHugeCountsAreNotBelieved) {
    TextArchive none = TextArchive::FromText("CBGroup\r\n");
    CEntity untouched;
    untouched.Read(none);
    EXPECT_EQ(untouched.PairCount(), 0);
    // Read leaves the position where it was when the header is another record's, so the CBGroup
    // line can still be read.
    EXPECT_EQ(none.Position(), 0u);

    // The count claims two billion pairs, but the text holds one. Read must go by the lines that
    // are there and not by the number.
    TextArchive in =
        TextArchive::FromText("CEntity\r\nePairCount 2000000000\r\nK a\r\nV b\r\nEnd CEntity\r\n");
    CEntity e;
    e.Read(in);
    ASSERT_GE(e.PairCount(), 1);
    // The upper bound is loose on purpose: the real pair must come first, while the exact count is
    // left open.
    EXPECT_LE(e.PairCount(), 3);
    EXPECT_EQ(e.keys[0], "a");
    EXPECT_EQ(e.values[0], "b");
}

} // namespace
} // namespace keldo
