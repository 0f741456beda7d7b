// SPDX-License-Identifier: GPL-2.0-or-later
#include "definitions/DefinitionFile.h"
#include "document/EntityDialog.h"

#include "document/DocumentFixture.h"
#include "support/TestSupport.h"

namespace keldo::test {
namespace {

// Remembers the colour the chooser was opened on.
class ColourPrompts : public ScriptedPrompts {
public:
    // One entry for each time the chooser opens, in call order, cancelled ones included, so a test
    // can also tell that a key opened no chooser at all.
    std::vector<Colour> initial;
    std::optional<Colour> ChooseColour(Colour c) override {
        initial.push_back(c);
        // The colour is recorded before the scripted answer is taken, so an answer of nullopt
        // still leaves its entry.
        return ScriptedPrompts::ChooseColour(c);
    }
};

class EntityKeyFieldsTest : public DocumentTest {
protected:
    // GoogleTest builds a new fixture for each test, so the definitions are read again each time
    // and no test sees another's changes.
    EntityKeyFieldsTest() : mod(ReadDefinitionFile((FgdFixtureDir() / "keldo_mod.fgd").string())) {}

    // Pairs keep the order given, which is the index SelectPairItem takes later. ReadOrigin runs
    // once the pairs are in and before the entity goes into the document. The result is the
    // entity's index in doc.entities.
    int Add(std::vector<std::pair<std::string, std::string>> pairs) {
        CEntity e;
        for (auto& [k, v] : pairs)
            e.AddPair(k, v);
        e.ReadOrigin();
        return doc.AppendEntity(e);
    }
    // The dialog points straight at doc.entities, so an edit can be checked in the document
    // without closing the dialog. The definitions are borrowed from mod, which has to outlive the
    // dialog. They are set before Open.
    CEntityDialog Opened(int current) {
        CEntityDialog d;
        d.document = &doc;
        d.entities = &doc.entities;
        d.definitions = mod.set.get();
        d.currentEntity = current;
        d.Open();
        return d;
    }
    // Finds a field by its exact name. The current class must define it: ADD_FAILURE marks the
    // test failed but does not stop it, so the caller goes on with -1. The position holds only for
    // the fields now listed, so look it up again after the class changes.
    static int FieldOf(const CEntityDialog& d, const std::string& name) {
        for (size_t i = 0; i < d.keyFields.size(); ++i)
            if (d.keyFields[i].Name() == name)
                return static_cast<int>(i);
        ADD_FAILURE() << "no field " << name;
        return -1;
    }
    // FlagIsSet and SetFlag take a position in the field's flag list, not a bit value, so the
    // tests name a flag by its bit (1, 16, 256) and turn it into the position here.
    static int FlagOf(const CEntityDialog& d, int field, int bit) {
        const auto& flags = d.keyFields[static_cast<size_t>(field)].definition->flags;
        for (size_t i = 0; i < flags.size(); ++i)
            if (flags[i].bit == bit)
                return static_cast<int>(i);
        ADD_FAILURE() << "no flag " << bit;
        return -1;
    }

    // Owns the definitions that the dialogs from Opened point to.
    LoadedDefinitions mod;
};

TEST_F(EntityKeyFieldsTest, FieldsFollowTheClassWithValuesOrDefaults) {
    // speed is a key of the class with a value of its own, wait is left out to show its default,
    // and wad_note is a key the class does not define.
    const int door = Add({{"classname", "func_door"}, {"speed", "250"}, {"wad_note", "mine"}});
    CEntityDialog d = Opened(door);
    ASSERT_TRUE(d.currentClass);
    EXPECT_EQ(d.currentClass->name, "func_door");
    // Every key the class defines, inherited ones first; the entity's other keys are raw pairs only.
    std::vector<std::string> names;
    for (const KeyField& f : d.keyFields)
        names.push_back(f.Name());
    EXPECT_EQ(names, (std::vector<std::string>{"spawnflags", "targetname", "_minlight", "_phong", "target",
                                               "killtarget", "delay", "message", "angle", "speed", "wait",
                                               "lip", "dmg", "health", "sounds"}));
    // These references point into keyFields, so they are used before the class edits below, which
    // refill the list.
    const KeyField& speed = d.keyFields[static_cast<size_t>(FieldOf(d, "speed"))];
    EXPECT_TRUE(speed.hasValue);
    EXPECT_EQ(speed.Shown(), "250");
    const KeyField& wait = d.keyFields[static_cast<size_t>(FieldOf(d, "wait"))];
    EXPECT_FALSE(wait.hasValue);
    EXPECT_EQ(wait.Shown(), "3"); // the default
    EXPECT_EQ(wait.definition->label, "Wait before closing");

    // A class name the definitions do not know has no fields; a known one typed in has them.
    d.SelectPairItem(0);
    d.valueText = "mystery_thing";
    d.ValueLostFocus();
    EXPECT_EQ(d.currentClass, nullptr);
    EXPECT_TRUE(d.keyFields.empty());
    d.valueText = "light";
    d.ValueLostFocus();
    ASSERT_TRUE(d.currentClass);
    // The first field of func_door was spawnflags, so targetname here shows the list was built
    // anew for light.
    EXPECT_EQ(d.keyFields[0].Name(), "targetname");
    // The built-in table defines no keys.
    d.definitions = nullptr;
    // Changing the pointer alone refreshes nothing; filling the pair list looks the class up again
    // and rebuilds the fields.
    d.FillPairList(0);
    EXPECT_EQ(d.currentClass->name, "light");
    EXPECT_TRUE(d.keyFields.empty());
}

TEST_F(EntityKeyFieldsTest, ValuesAreSetAddedAndRemovedAsPairs) {
    const int door = Add({{"classname", "func_door"}, {"Speed", "250"}, {"origin", "0 0 0"}});
    CEntityDialog d = Opened(door);
    // origin is selected because it stands after Speed: when Speed is removed, origin moves from
    // index 2 to 1, and the selection has to move with it.
    d.SelectPairItem(2);
    d.SetKeyValue(FieldOf(d, "speed"), "300"); // the pair whose key matches ignoring case
    d.SetKeyValue(FieldOf(d, "lip"), "16");    // added after the others
    EXPECT_EQ(d.pairItems, (std::vector<std::string>{"\"classname\" \"func_door\"", "\"Speed\" \"300\"",
                                                     "\"origin\" \"0 0 0\"", "\"lip\" \"16\""}));
    EXPECT_EQ(d.keyText, "origin"); // the selected pair stays selected
    // An empty value removes the pair: the default applies again.
    d.SetKeyValue(FieldOf(d, "speed"), "");
    // The four pairs are now three: classname, origin and lip.
    EXPECT_EQ(doc.entities[static_cast<size_t>(door)].PairCount(), 3);
    EXPECT_EQ(d.keyText, "origin");
    EXPECT_FALSE(d.keyFields[static_cast<size_t>(FieldOf(d, "speed"))].hasValue);
    d.SetKeyValue(FieldOf(d, "speed"), ""); // nothing left to remove
    EXPECT_EQ(doc.entities[static_cast<size_t>(door)].PairCount(), 3);
}

TEST_F(EntityKeyFieldsTest, FlagsReadAndWriteTheNumber) {
    // 257 is 256 + 1, so exactly those two flags start set.
    const int door = Add({{"classname", "func_door"}, {"spawnflags", "257"}});
    CEntityDialog d = Opened(door);
    const int flags = FieldOf(d, "spawnflags");
    EXPECT_TRUE(d.FlagIsSet(flags, FlagOf(d, flags, 1)));
    EXPECT_TRUE(d.FlagIsSet(flags, FlagOf(d, flags, 256)));
    EXPECT_FALSE(d.FlagIsSet(flags, FlagOf(d, flags, 4)));
    d.SetFlag(flags, FlagOf(d, flags, 16), true);
    d.SetFlag(flags, FlagOf(d, flags, 1), false);
    // 257 + 16 - 1 = 272; bit 256, which neither call names, is kept.
    EXPECT_EQ(doc.entities[static_cast<size_t>(door)].GetValue("spawnflags"), "272");
    // Setting a flag twice must not add its bit twice, which would give 288.
    d.SetFlag(flags, FlagOf(d, flags, 16), true); // already set
    EXPECT_EQ(doc.entities[static_cast<size_t>(door)].GetValue("spawnflags"), "272");
    d.SetFlag(flags, FlagOf(d, flags, 16), false);
    d.SetFlag(flags, FlagOf(d, flags, 256), false);
    // 272 - 16 - 256 = 0, so only classname is left.
    EXPECT_EQ(doc.entities[static_cast<size_t>(door)].PairCount(), 1); // 0 is no flags: the key goes

    // Without the key, the number is 0.
    d.SetFlag(flags, FlagOf(d, flags, 8), true);
    EXPECT_EQ(d.pairItems.back(), "\"spawnflags\" \"8\"");
    // 99 is a position past the end of the list, and such a position reads as not set.
    EXPECT_FALSE(d.FlagIsSet(flags, 99));
}

TEST_F(EntityKeyFieldsTest, ColoursFromTheChooserKeepTheirForm) {
    const int light = Add({{"classname", "light"}, {"origin", "0 0 0"}});
    const int candle =
        Add({{"classname", "light_candle"}, {"origin", "0 0 0"}, {"_color", "255 200 128 300"}});
    ColourPrompts colours;
    // One answer is used up for each chooser opened; nullopt stands for cancel.
    colours.colours = {MakeColour(255, 128, 0), MakeColour(10, 20, 30), std::nullopt};
    CEntityDialog d = Opened(light);
    d.ChooseKeyColour(FieldOf(d, "_color"), colours); // color1, from its default "1 1 1"
    // This form runs from 0 to 1: 255 / 255 is 1 and 128 / 255 is 0.501961 to six digits.
    EXPECT_EQ(doc.entities[static_cast<size_t>(light)].GetValue("_color"), "1 0.501961 0");
    // Had this opened a chooser, it would have used up the second answer and added a fourth entry
    // to the initial colours.
    d.ChooseKeyColour(FieldOf(d, "light"), colours); // not a colour: nothing asked
    // Setting the index alone leaves the light's fields in place, so the list is refilled before a
    // field of the candle is looked up.
    d.currentEntity = candle;
    d.FillPairList(0);
    d.ChooseKeyColour(FieldOf(d, "_color"), colours); // color255 with a brightness, which is kept
    EXPECT_EQ(doc.entities[static_cast<size_t>(candle)].GetValue("_color"), "10 20 30 300");
    d.ChooseKeyColour(FieldOf(d, "_color"), colours); // cancelled
    EXPECT_EQ(doc.entities[static_cast<size_t>(candle)].GetValue("_color"), "10 20 30 300");
    // The third chooser opens on 10 20 30, the value the second one wrote, so the colour is read
    // from the entity each time.
    EXPECT_EQ(colours.initial,
              (std::vector<Colour>{kWhite, MakeColour(255, 200, 128), MakeColour(10, 20, 30)}));
}

// Both lists are sorted, hold each name once and leave out empty values. gate names two entities
// but is offered once, and the door's empty target adds nothing. door1 comes from a killtarget, so
// that key counts as a target too, even though no entity bears the name. The only target of spot
// is on unknown_mod_class.
TEST_F(EntityKeyFieldsTest, TargetsOfferTheLevelsNamesAndNamesOfferTheTargets) {
    Add({{"classname", "info_null"}, {"origin", "0 0 0"}, {"targetname", "spot"}});
    Add({{"classname", "unknown_mod_class"}, {"targetname", "gate"}, {"target", "spot"}});
    Add({{"classname", "trigger_once"}, {"target", "gate"}, {"killtarget", "door1"}});
    const int door = Add({{"classname", "func_door"}, {"targetname", "gate"}, {"target", ""}});
    CEntityDialog d = Opened(door);
    EXPECT_EQ(d.TargetChoices(FieldOf(d, "target")), (std::vector<std::string>{"gate", "spot"}));
    EXPECT_EQ(d.TargetChoices(FieldOf(d, "targetname")), (std::vector<std::string>{"door1", "gate", "spot"}));
    // A key that is neither a target nor a name has nothing to offer.
    EXPECT_TRUE(d.TargetChoices(FieldOf(d, "speed")).empty());
}

} // namespace
} // namespace keldo::test
