// SPDX-License-Identifier: GPL-2.0-or-later
#include "definitions/ClassLook.h"
#include "definitions/DefinitionSet.h"
#include "definitions/FgdParser.h"

#include "platform/Files.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace keldo {
namespace {

// Checks the way from FGD text to resolved classes, and the looks the editor draws from them.
// ReadText parses the text, collects its class declarations and resolves their inheritance, with
// both steps adding to the same messages, so what the parser reports comes before what inheritance
// reports. The tests feed it sound, broken, random and damaged texts and look at the set and the
// messages. The last two turn to the built-in table and to LookOfClass.
struct Read {
    DefinitionSet set;
    FgdMessages messages;
};

// The name test.fgd is a label for messages; no such file is opened. Declarations other than
// classes, such as includes, are dropped, so a text is judged on its own.
Read ReadText(const std::string& text) {
    Read r;
    std::vector<ClassDefinition> classes;
    for (FgdDeclaration& d : ParseFgd(text, "test.fgd", r.messages))
        if (d.kind == FgdDeclaration::Kind::Class)
            classes.push_back(std::move(d.cls));
    // Resolving waits until the whole text is collected, so a class may name a base that is
    // declared further down.
    r.set = DefinitionSet::Resolve(std::move(classes), r.messages);
    return r;
}

// Order counts: the tests use it to see where inherited keys and replaced keys end up.
std::vector<std::string> KeyNames(const ClassDefinition& cls) {
    std::vector<std::string> names;
    for (const KeyDefinition& k : cls.keys)
        names.push_back(k.name);
    return names;
}

// Gives each message as "file:line: severity: text", so one comparison checks position, severity
// and wording.
std::vector<std::string> Texts(const FgdMessages& messages) {
    std::vector<std::string> out;
    for (const FgdMessage& m : messages.All())
        out.push_back(m.ToString());
    return out;
}

TEST(FgdParse, InheritanceTakesBasesInOrderOverSeveralLevelsThenTheClassOwnKeys) {
    const Read r = ReadText(R"(
@BaseClass = A [ a(string) : "A" : "1" ]
@BaseClass base(A) size(-8 -8 -8, 8 8 8) color(10 20 30) = B
[
    b(integer) : "B" : 2
    a(string) : "A again"
]
@BaseClass = C [ c(float) : "C" ]
@PointClass base(B, C) color(1 2 3) = thing : "A thing" [ d(string) ]
@SolidClass base(C) = brushy []
)");
    // The streamed part is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(r.messages.All().empty()) << Texts(r.messages).front();
    const ClassDefinition* thing = r.set.Find("thing");
    ASSERT_TRUE(thing);
    // B's a replaces A's in its place; C comes after B; the class's own keys last.
    EXPECT_EQ(KeyNames(*thing), (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(thing->keys[0].label, "A again");
    // The whole key is replaced, not merged: A gave a the default "1", B's version gives none, and
    // the result is empty.
    EXPECT_EQ(thing->keys[0].defaultValue, "");
    EXPECT_EQ(thing->keys[1].type, KeyType::Integer);
    EXPECT_EQ(thing->keys[1].defaultValue, "2");
    // thing has no size of its own and takes B's; its own colour 1 2 3 wins over B's 10 20 30.
    ASSERT_TRUE(thing->size && thing->colour);
    EXPECT_EQ(thing->size->mins, (Vector3{-8, -8, -8}));
    EXPECT_EQ(*thing->colour, MakeColour(1, 2, 3));
    EXPECT_EQ(thing->description, "A thing");
    // A new point entity gets a classname and an origin. The default 2 of key b is not written
    // into it.
    EXPECT_EQ(thing->newEntity.pairs, (std::vector<std::pair<std::string, std::string>>{
                                          {"classname", "thing"}, {"origin", "1 1 1"}}));
    const ClassDefinition* brushy = r.set.Find("BRUSHY"); // case does not matter when nothing matches exactly
    ASSERT_TRUE(brushy);
    EXPECT_EQ(brushy->kind, ClassKind::Solid);
    // Only the classname: a solid class gets no origin pair.
    EXPECT_EQ(brushy->newEntity.pairs.size(), 1u);
    EXPECT_EQ(r.set.Find("A"), nullptr); // base classes make no entities
    EXPECT_EQ(r.set.PointCount(), 1);
    EXPECT_EQ(r.set.SolidCount(), 1);
    EXPECT_EQ(r.set.BaseCount(), 3);
    // Counts keys where they are declared, not where they are inherited: one in A, two in B, one
    // in C and one in thing.
    EXPECT_EQ(r.set.DeclaredKeyCount(), 5);
}

TEST(FgdParse, ChoicesAndFlagsWithDefaultsAndInheritedBits) {
    const Read r = ReadText(R"(
@BaseClass = Appear [ spawnflags(flags) = [ 256 : "Not in Easy" : 0  512 : "Not in Normal" : 1 ] ]
@SolidClass base(Appear) = func_x : "X"
[
    spawnflags(flags) =
    [
        4 : "Toggle"
        1 : "Starts open" : 1 : "Open when the level starts."
        512 : "Not normal" : 0
    ]
    style(choices) : "Style" : 0 : "How it looks" =
    [
        0 : "Normal"
        -1 : "Off"
        "a b" : "Quoted"
    ]
]
)");
    EXPECT_TRUE(r.messages.All().empty());
    const ClassDefinition* x = r.set.Find("func_x");
    ASSERT_TRUE(x);
    // The key is written spawnflags in the text, so this also checks that FindKey ignores case.
    const KeyDefinition* flags = x->FindKey("SPAWNFLAGS");
    ASSERT_TRUE(flags);
    // The base has 256 and 512, the class 4, 1 and 512. The shared 512 is held once, which leaves
    // four.
    ASSERT_EQ(flags->flags.size(), 4u);
    // Bits from the base and the class, in the order of their values; 512 is the class's own.
    EXPECT_EQ(flags->flags[0].bit, 1);
    EXPECT_TRUE(flags->flags[0].onByDefault);
    EXPECT_EQ(flags->flags[0].description, "Open when the level starts.");
    EXPECT_EQ(flags->flags[1].bit, 4);
    EXPECT_FALSE(flags->flags[1].onByDefault);
    EXPECT_EQ(flags->flags[2].label, "Not in Easy");
    EXPECT_EQ(flags->flags[3].label, "Not normal");
    // The base turns 512 on, the class turns it off, and the class wins. That is why the new
    // entity below starts with spawnflags 1 and not 513.
    EXPECT_FALSE(flags->flags[3].onByDefault);
    const KeyDefinition* style = x->FindKey("style");
    ASSERT_TRUE(style);
    EXPECT_EQ(style->type, KeyType::Choices);
    EXPECT_EQ(style->label, "Style");
    // The default is written as a bare number but kept as text, like the values of the choices.
    EXPECT_EQ(style->defaultValue, "0");
    EXPECT_EQ(style->description, "How it looks");
    ASSERT_EQ(style->choices.size(), 3u);
    // Choices stay in the order they are written, so -1 comes after 0; flags are sorted instead.
    EXPECT_EQ(style->choices[1].value, "-1");
    EXPECT_EQ(style->choices[1].label, "Off");
    EXPECT_EQ(style->choices[2].value, "a b");
    // A new entity starts with the flags that are on by default.
    EXPECT_EQ(x->newEntity.pairs, (std::vector<std::pair<std::string, std::string>>{{"classname", "func_x"},
                                                                                    {"spawnflags", "1"}}));
}

TEST(FgdParse, DescriptionsSpanLinesJoinWithPlusAndSkipComments) {
    // Ordinary string literals are used here because the text needs a byte order mark, a CR LF
    // line end and escaped quotes. The @PointClass inside the first comment must not be taken for
    // a declaration.
    const Read r = ReadText(
        "\xEF\xBB\xBF// A byte order mark, a comment, and one that hides a class: @PointClass = hidden []\r\n"
        "@PointClass size(16 16 16) halfgridsnap model({ \"path\": \"progs/x.mdl\", \"skin\": 1 }) "
        "studio(\"a.mdl\") = thing : \"First line\n"
        "second line with a \\\"quote\\\"\" + \" and more\" // trailing comment\n"
        "[\n"
        "    note(string) : \"Note\" : : \"Part one, \" +\n"
        "        \"part two.\" // comment after a key\n"
        "    // a key commented out: gone(string)\n"
        "    _fog(string) readonly : \"Fog\" : \"0.1 0 0 0\"\n"
        "]\n");
    EXPECT_TRUE(r.messages.All().empty()) << Texts(r.messages).front();
    ASSERT_EQ(r.set.Classes().size(), 1u);
    const ClassDefinition& thing = r.set.Classes()[0];
    // The line break inside the quotes is kept, while the strings joined by + meet without
    // anything added between them.
    EXPECT_EQ(thing.description, "First line\nsecond line with a \"quote\" and more");
    EXPECT_EQ(KeyNames(thing), (std::vector<std::string>{"note", "_fog"}));
    EXPECT_EQ(thing.keys[0].description, "Part one, part two.");
    // The two colons with nothing between them leave the default empty, so the text that follows
    // is the description.
    EXPECT_EQ(thing.keys[0].defaultValue, "");
    // The word readonly between the type and the colon must not disturb the label and default
    // after it.
    EXPECT_EQ(thing.keys[1].label, "Fog");
    EXPECT_EQ(thing.keys[1].defaultValue, "0.1 0 0 0");
    EXPECT_EQ(thing.keys[1].where.line, 8);
    // size(x y z) is a box of that size about the origin; other properties are kept as written.
    ASSERT_TRUE(thing.size);
    EXPECT_EQ(thing.size->mins, (Vector3{-8, -8, -8}));
    EXPECT_EQ(thing.size->maxs, (Vector3{8, 8, 8}));
    // size is taken into its own field and is not among these; halfgridsnap, model and studio
    // remain.
    ASSERT_EQ(thing.properties.size(), 3u);
    EXPECT_EQ(thing.properties[0].name, "halfgridsnap");
    EXPECT_EQ(thing.properties[1].name, "model");
    // Arguments keep their quotes, so the text between the parentheses can be had as it stood.
    EXPECT_EQ(thing.properties[2].arguments, "\"a.mdl\"");
}

TEST(FgdParse, KeyTypesAndUnknownTypesKeptAsText) {
    const Read r = ReadText(R"(@PointClass = t [
    a(string) b(integer) c(float) d(choices) = [] e(flags) = [] f(color255) g(color1)
    h(target_source) i(target_destination) j(sound) k(Sound) l(studio)
])");
    // Runs in step with keys a to l of the text. The empty lists after choices and flags are
    // allowed.
    const KeyType expected[] = {KeyType::String,  KeyType::Integer,      KeyType::Float,
                                KeyType::Choices, KeyType::Flags,        KeyType::Color255,
                                KeyType::Color1,  KeyType::TargetSource, KeyType::TargetDestination,
                                KeyType::Other,   KeyType::Other,        KeyType::Other};
    const ClassDefinition* t = r.set.Find("t");
    ASSERT_TRUE(t);
    // Must stop the test on a mismatch, since the loop uses one index for both lists.
    ASSERT_EQ(t->keys.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i)
        EXPECT_EQ(t->keys[i].type, expected[i]) << t->keys[i].name;
    EXPECT_EQ(t->keys[9].typeName, "sound");
    // Key k was written with the type Sound. Type names are held in lower case, so j and k share
    // one warning.
    EXPECT_EQ(t->keys[10].typeName, "sound");
    // One warning for each unknown type, however many keys use it.
    EXPECT_EQ(
        Texts(r.messages),
        (std::vector<std::string>{
            "test.fgd:3: warning: key type sound is not known to the editor; its keys are edited as text",
            "test.fgd:3: warning: key type studio is not known to the editor; its keys are edited as text"}));
}

// One broken text with what must come of it. The classes are the complete list: the test checks
// each name and then the number, so an extra class fails too.
struct BrokenCase {
    const char* text;
    int line;                         // of the first error
    const char* error;                // part of its text
    std::vector<std::string> classes; // still read
};

TEST(FgdParse, BrokenSyntaxIsReportedOnItsLineAndTheRestIsRead) {
    const BrokenCase cases[] = {
        {"@PointClass = a [\n  x(string) : \"X\"\n\n@PointClass = b []\n",
         1,
         "'[' of class a is not closed",
         {"a", "b"}},
        {"@PointClass = a [\n  x(choices) : \"X\" = [\n    0 : \"zero\"\n@PointClass = b []\n",
         2,
         "list of key x in class a is not closed",
         {"a", "b"}},
        {"@PointClass = a [\n  x(string : \"X\"\n  y(string)\n]\n@PointClass = b []",
         2,
         "expected the type of key x and ')'",
         {"a", "b"}},
        {"@PointClass color(1 2 3 = a []\n@PointClass = b []\n", 1, "'(' of color(...) is not closed", {"b"}},
        {"@PointClass = a : \"open\n[]\n", 1, "string opened on this line is not closed", {"a"}},
        {"junk here\n@PointClass = b []",
         1,
         "expected a declaration such as @PointClass, found 'junk'",
         {"b"}},
        {"@PointClass = b []\n@PointClass size(1 2) = a []\n",
         2,
         "size(...) takes three numbers",
         {"a", "b"}},
        {"@PointClass = b []\n\n@PointClass color(1 2) = a []\n",
         3,
         "color(...) takes three numbers",
         {"a", "b"}},
        {"@SolidClass = a [\n spawnflags(flags) = [\n  x : \"bad\"\n  2 : \"two\"\n ]\n]",
         3,
         "flag value x of key spawnflags is not a positive number",
         {"a"}},
        {"@PointClass base(X) a []\n@PointClass = b []", 1, "expected '=' and the class name", {"b"}},
        {"@PointClass =\n[]\n@PointClass = b []", 2, "expected the class name after '='", {"b"}},
        {"@PointClass = a [\n  x(string) : \"X\"\n  ]]\n  y(string)\n]\n@PointClass = b []",
         3,
         "unexpected ']' after class a",
         {"a", "b"}},
        {"@include\n@PointClass = b []", 1, "expected a quoted file name after @include", {"b"}},
        {"@PointClass = a [\n  : \"X\"\n  y(string)\n]",
         2,
         "expected a key such as name(string) in class a",
         {"a"}},
    };
    for (const BrokenCase& c : cases) {
        // Adds the broken text to any failure below; otherwise the loop would not show which case
        // failed.
        SCOPED_TRACE(c.text);
        const Read r = ReadText(c.text);
        // Also guards the front() on the next line.
        ASSERT_GT(r.messages.ErrorCount(), 0);
        // Takes the first message of any severity, so a warning that came before the error would
        // fail the case.
        const FgdMessage& first = r.messages.All().front();
        EXPECT_TRUE(first.IsError());
        EXPECT_EQ(first.where.file, "test.fgd");
        EXPECT_EQ(first.where.line, c.line) << first.ToString();
        EXPECT_NE(first.text.find(c.error), std::string::npos) << first.ToString();
        for (const std::string& name : c.classes)
            EXPECT_TRUE(r.set.Find(name)) << name;
        EXPECT_EQ(r.set.Classes().size(), c.classes.size());
    }
}

TEST(FgdParse, DuplicatesUnknownBasesAndBaseCyclesAreWarnings) {
    const Read r = ReadText(R"(@PointClass = light : "first" []
@BaseClass base(B) = A [ a(string) ]
@BaseClass base(A) = B [ b(string) ]
@PointClass base(A, Missing) = p []
@PointClass = light : "second" [ x(string) ]
@PointClass base(self) = self []
@BaseClass = Light [ style(integer) ]
@PointClass base(Light) = lamp []
)");
    // Each of these faults leaves a usable set, so none may count as an error.
    EXPECT_EQ(r.messages.ErrorCount(), 0);
    EXPECT_EQ(Texts(r.messages),
              (std::vector<std::string>{
                  "test.fgd:5: warning: class light is defined again (first at test.fgd:1); the later "
                  "definition is "
                  "used",
                  "test.fgd:3: warning: class B: base class A inherits from B itself; not taken in",
                  "test.fgd:4: warning: class p: base class Missing is not defined",
                  "test.fgd:6: warning: class self: base class self inherits from self itself; not taken in",
              }));
    const ClassDefinition* light = r.set.Find("light");
    ASSERT_TRUE(light);
    // The later definition replaces the first one entirely, so its description is the one found.
    EXPECT_EQ(light->description, "second");
    const ClassDefinition* p = r.set.Find("p");
    ASSERT_TRUE(p);
    // A took B in before B found the cycle back to A.
    EXPECT_EQ(KeyNames(*p), (std::vector<std::string>{"b", "a"}));
    // A base class named like a point class but for its case is a class of its own.
    EXPECT_EQ(KeyNames(*r.set.Find("lamp")), (std::vector<std::string>{"style"}));
}

TEST(FgdParse, GarbageAndHugeInheritanceEndQuicklyWithErrors) {
    // Random bytes: errors, never more than a hundred for one file.
    std::mt19937 random(22);
    // Filled from a fixed seed, so each run parses the same 200,000 bytes, zero bytes among them.
    std::string garbage(200'000, '\0');
    for (char& c : garbage)
        c = static_cast<char>(random());
    const Read noise = ReadText(garbage);
    EXPECT_GT(noise.messages.ErrorCount(), 0);
    // One more than a hundred, which leaves room for a single message beyond the hundred errors.
    EXPECT_LE(noise.messages.ErrorCount(), 101);

    // Brackets nested without end.
    const Read nested = ReadText("@PointClass = a " + std::string(100'000, '['));
    // A parser that called itself for each of the 100,000 brackets could run out of stack here;
    // one that reported each would break the limit.
    EXPECT_LE(nested.messages.ErrorCount(), 101);
    EXPECT_TRUE(nested.set.Find("a"));

    // A chain of five thousand classes, each inheriting every key before it.
    std::string chain = "@BaseClass = C0 [ k0(string) ]\n";
    // Unlimited, class number i would hold i + 1 keys, so the chain would copy about 12.5 million
    // in all (5,000 * 5,001 / 2).
    for (int i = 1; i < 5'000; ++i)
        chain += "@BaseClass base(C" + std::to_string(i - 1) + ") = C" + std::to_string(i) + " [ k" +
                 std::to_string(i) + "(string) ]\n";
    chain += "@PointClass base(C4999) = last []\n";
    const Read deep = ReadText(chain);
    // The limit is reported once, not again for each class further along the chain.
    ASSERT_EQ(deep.messages.ErrorCount(), 1);
    EXPECT_NE(deep.messages.All()[0].text.find("inherit too many keys"), std::string::npos);
    ASSERT_TRUE(deep.set.Find("last"));
    // C0 to C4999 all remain defined; the limit costs them keys, not their place in the set.
    EXPECT_EQ(deep.set.BaseCount(), 5'000);
}

// The fixture, damaged at random places, read again and again: every reading ends, with errors
// on lines of the text. KELDO_FGD_FUZZ=N runs N damaged texts.
TEST(FgdParse, DamagedDefinitionFilesNeverCrashOrHang) {
    // Both fixtures are joined into one text, base classes first, because ReadText does not follow
    // includes.
    std::string text;
    for (const char* name : {"keldo_base.fgd", "keldo_mod.fgd"})
        text += ReadWholeFile((test::FgdFixtureDir() / name).string(), nullptr).value_or("");
    // A fixture that cannot be read counts as empty above, so this check is what notices it.
    ASSERT_GT(text.size(), 10'000u);
    const int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
    const char* env = std::getenv("KELDO_FGD_FUZZ");
    // A value that is not a number gives 0 from atoi and is raised to 1, so the loop cannot be
    // left without a run.
    const int runs = env ? std::max(1, std::atoi(env)) : 60;
    // The fixed seed repeats the same damage on every run, so a failure can be brought back.
    std::mt19937 random(2022);
    // Characters that mean something to the syntax, which upset the parser more often than random
    // letters would.
    const std::string specials = "[]():=@+,\"\n/\\ ";
    for (int run = 0; run < runs; ++run) {
        std::string damaged = text;
        const int damages = 1 + static_cast<int>(random() % 8);
        for (int i = 0; i < damages; ++i) {
            // The text cannot run empty here: it starts with more than 10,000 characters, and
            // eight erasures of at most 40 take away 320.
            const size_t at = random() % damaged.size();
            switch (random() % 4) {
            case 0:
                damaged.erase(at, 1 + random() % 40);
                break;
            case 1:
                damaged.insert(at, 1, specials[random() % specials.size()]);
                break;
            case 2:
                damaged[at] = static_cast<char>(random());
                break;
            default:
                // Copies up to 199 characters from one place to another, which can repeat whole
                // declarations or tear a string in two.
                damaged.insert(at, damaged.substr(random() % damaged.size(), random() % 200));
            }
        }
        const Read r = ReadText(damaged);
        // A position must lie within the text; the extra 200 allows for lines that the copied
        // pieces add.
        for (const FgdMessage& m : r.messages.All())
            ASSERT_TRUE(m.where.line >= 1 && m.where.line <= lines + 200) << m.ToString();
        // Even after damage, each class listed must be reachable by its own name.
        for (const ClassDefinition& cls : r.set.Classes())
            ASSERT_TRUE(r.set.Find(cls.name));
    }
}

TEST(DefinitionSet, BuiltInTableHasPointClassesWithSizesAndSolidClasses) {
    const DefinitionSet& set = BuiltInDefinitions();
    EXPECT_TRUE(set.IsBuiltIn());
    EXPECT_EQ(set.Classes().size(), 71u);
    // The other 17 of the 71 are solid classes.
    EXPECT_EQ(set.PointCount(), 54);
    const ClassDefinition* door = set.Find("func_door");
    ASSERT_TRUE(door);
    EXPECT_EQ(door->kind, ClassKind::Solid);
    EXPECT_EQ(door->newEntity.pairs.size(), 5u); // the table's pairs
    const ClassDefinition* ogre = set.Find("monster_ogre");
    ASSERT_TRUE(ogre && ogre->size);
    EXPECT_EQ(ogre->size->maxs, (Vector3{32, 32, 64}));
    // A search that matches only without regard to case gives the class under its own spelling,
    // not the one asked for.
    EXPECT_EQ(set.Find("item_armorinv")->name, "item_armorInv");
    // Comparing the two truths checks both directions: each point class has a size, and no solid
    // class has one.
    for (const ClassDefinition& cls : set.Classes())
        EXPECT_EQ(cls.kind == ClassKind::Point, cls.size.has_value()) << cls.name;
}

TEST(ClassLook, SizesInEditorAxesColoursAndFallbacks) {
    const Read r = ReadText(R"(
@PointClass size(-16 -8 0, 16 8 40) color(200 0 0) = monster_ogre []
@PointClass color(0 0 255) = monster_army []
@PointClass = mod_thing []
)");
    // Quake's z up becomes the editor's y up.
    const PointEntityLook ogre = LookOfClass(r.set, "monster_ogre");
    // The second and third numbers change places without a change of sign: -16 -8 0 in the file
    // becomes -16 0 -8.
    EXPECT_EQ(ogre.mins, (Vector3{-16, 0, -8}));
    EXPECT_EQ(ogre.maxs, (Vector3{16, 40, 8}));
    EXPECT_EQ(ogre.colour, MakeColour(200, 0, 0));
    // No size of its own: the built-in table's, in the file's colour.
    const PointEntityLook army = LookOfClass(r.set, "monster_army");
    // In the axes of a definition file this box would run from -16 -16 -24 to 16 16 40.
    EXPECT_EQ(army.mins, (Vector3{-16, -24, -16}));
    EXPECT_EQ(army.maxs, (Vector3{16, 40, 16}));
    EXPECT_EQ(army.colour, MakeColour(0, 0, 255));
    // Neither knows it: a 16-unit cube, and no colour of its own.
    for (const char* name : {"mod_thing", "no_such_class"}) {
        // mod_thing is declared but has neither size nor colour, and no_such_class is not declared
        // at all; both must come out alike.
        const PointEntityLook look = LookOfClass(r.set, name);
        EXPECT_EQ(look.mins, (Vector3{-8, -8, -8}));
        EXPECT_EQ(look.maxs, (Vector3{8, 8, 8}));
        EXPECT_FALSE(look.colour);
    }
    // A class the file lacks takes the built-in table's size, without a colour.
    const PointEntityLook start = LookOfClass(r.set, "info_player_start");
    EXPECT_EQ(start.maxs, (Vector3{16, 24, 16}));
    // Only the size is borrowed from the table; an empty colour leaves the choice to the caller.
    EXPECT_FALSE(start.colour);
}

} // namespace
} // namespace keldo
