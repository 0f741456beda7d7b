// SPDX-License-Identifier: GPL-2.0-or-later
#include "definitions/DefinitionFile.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace keldo {
namespace {

namespace fs = std::filesystem;

// Checks how definition files are read from disk: includes, messages, the fallback to the built-in
// table, and the results DefinitionsFor keeps between calls. The first test reads a fixture; the
// others write small files into a temporary directory, with Write making the parent directories
// first. Each result carries a set, a problem text for a file that could not be used, messages
// about its contents, and the files read.
void Write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    // Binary mode keeps "\n" as one byte on each platform. The unnamed stream is closed at the end
    // of the statement, so the file is complete before a test reads it.
    std::ofstream(path, std::ios::binary) << text;
}

// Keeps the order of the keys, because the tests compare the order in which inheritance lays them
// down.
std::vector<std::string> KeyNames(const ClassDefinition& cls) {
    std::vector<std::string> names;
    for (const KeyDefinition& k : cls.keys)
        names.push_back(k.name);
    return names;
}

// Keeps the order of the flags, so a comparison also checks that they are sorted by value.
std::vector<int> Bits(const KeyDefinition& key) {
    std::vector<int> bits;
    for (const KeyFlag& f : key.flags)
        bits.push_back(f.bit);
    return bits;
}

TEST(DefinitionFile, TheModFixtureReadsWithoutErrors) {
    const std::string path = (test::FgdFixtureDir() / "keldo_mod.fgd").string();
    const LoadedDefinitions loaded = ReadDefinitionFile(path);
    EXPECT_EQ(loaded.problem, "");
    EXPECT_EQ(loaded.messages.ErrorCount(), 0);
    // ASSERT, not EXPECT, because the next check indexes the first message.
    ASSERT_EQ(loaded.messages.All().size(), 1u);
    EXPECT_EQ(loaded.messages.All()[0].ToString(),
              path + ":146: warning: key type sound is not known to the editor; its keys are edited as text");
    const DefinitionSet& set = *loaded.set;
    EXPECT_EQ(set.source, path);
    // Base classes are counted apart: they can be inherited from but not placed, so they are in
    // neither the point nor the solid count.
    EXPECT_EQ(set.PointCount(), 47);
    EXPECT_EQ(set.SolidCount(), 16);
    EXPECT_EQ(set.BaseCount(), 13);
    EXPECT_EQ(loaded.files.size(), 2u); // with its include

    // Three levels: monster_ogre < MonsterLarge < Monster < Appearflags, Target, Targetname, Angle.
    const ClassDefinition* ogre = set.Find("monster_ogre");
    ASSERT_TRUE(ogre);
    EXPECT_EQ(KeyNames(*ogre),
              (std::vector<std::string>{"spawnflags", "target", "killtarget", "delay", "message",
                                        "targetname", "angle", "health", "skin"}));
    // Flags from a class and its bases meet in a single spawnflags key, in ascending order of
    // their bits.
    EXPECT_EQ(Bits(ogre->keys[0]), (std::vector<int>{1, 256, 512, 1024, 2048}));
    // The set keeps sizes in the file's axes, with z up; LookOfClass turns them into the editor's
    // axes later.
    EXPECT_EQ(ogre->size->mins, (Vector3{-32, -32, -24}));
    EXPECT_EQ(ogre->colour, MakeColour(220, 0, 0));
    EXPECT_EQ(ogre->properties[0].name, "model");
    EXPECT_EQ(set.Find("monster_shambler")->FindKey("health")->defaultValue, "600");

    const ClassDefinition* door = set.Find("func_door");
    ASSERT_TRUE(door);
    EXPECT_EQ(door->kind, ClassKind::Solid);
    EXPECT_EQ(Bits(*door->FindKey("spawnflags")), (std::vector<int>{1, 4, 8, 16, 32, 256, 512, 1024, 2048}));
    EXPECT_EQ(door->FindKey("sounds")->choices.size(), 5u);
    EXPECT_EQ(door->FindKey("target")->type, KeyType::TargetDestination);
    EXPECT_EQ(door->description, "A door that slides open.\nDoors that touch move together; give one a "
                                 "targetname to open it only when triggered.");
    // "Not shootable" is on by default for a new secret door.
    EXPECT_EQ(set.Find("func_door_secret")->newEntity.pairs.back(),
              (std::pair<std::string, std::string>{"spawnflags", "8"}));

    const ClassDefinition* light = set.Find("light");
    ASSERT_TRUE(light);
    EXPECT_EQ(light->description,
              "Invisible light source. Switchable when it has a targetname: triggering it toggles it.");
    EXPECT_EQ(light->FindKey("wait")->description,
              "Scales the distance the light reaches; smaller values reach further.");
    EXPECT_EQ(light->FindKey("style")->choices.size(), 12u);
    EXPECT_EQ(light->FindKey("_color")->type, KeyType::Color1);
    EXPECT_EQ(set.Find("worldspawn")->FindKey("_sunlight_color")->type, KeyType::Color255);
    EXPECT_EQ(set.Find("info_intermission")->size->maxs, (Vector3{16, 16, 16}));
}

TEST(DefinitionFile, IncludesAreRelativeReadOnceAndCyclesAndMissingFilesAreErrors) {
    test::TempDir dir;
    const fs::path main = dir.path() / "main.fgd";
    Write(main, "@include \"sub/a.fgd\"\n@include \"missing.fgd\"\n@include \"sub/b.fgd\"\n@PointClass = "
                "main_thing []\n");
    Write(dir.path() / "sub" / "a.fgd",
          "@include \"b.fgd\"\n@include \"../main.fgd\"\n@PointClass = a_thing []\n");
    Write(dir.path() / "sub" / "b.fgd",
          "// b\n@include \"a.fgd\"\n@BaseClass = Shared []\n@PointClass = b_thing []\n");
    const LoadedDefinitions loaded = ReadDefinitionFile(main.string());
    EXPECT_EQ(loaded.problem, "");
    std::vector<std::string> messages;
    for (const FgdMessage& m : loaded.messages.All())
        messages.push_back(m.ToString());
    const std::string sub = (dir.path() / "sub").string();
    // The order is that in which the includes are met, innermost first. The message quotes an
    // include as written, but its position names the file by its full path.
    EXPECT_EQ(messages,
              (std::vector<std::string>{
                  sub + "/b.fgd:2: error: @include \"a.fgd\" includes a file that is already being read "
                        "(an include cycle); skipped",
                  sub + "/a.fgd:2: error: @include \"../main.fgd\" includes a file that is already being "
                        "read (an include cycle); skipped",
                  main.string() + ":2: error: cannot read included file " + dir.path().string() +
                      "/missing.fgd: no such file",
              }));
    // b.fgd, included twice, is read once: its classes come once, without duplicate warnings.
    EXPECT_EQ(loaded.set->Classes().size(), 3u);
    // Shared is the one base class; the three others are main_thing, a_thing and b_thing.
    EXPECT_EQ(loaded.set->BaseCount(), 1);
    // main, a and b: the missing file is not listed.
    EXPECT_EQ(loaded.files.size(), 3u);
}

TEST(DefinitionFile, AFileThatGivesNoClassesLeavesTheBuiltInTable) {
    test::TempDir dir;
    const fs::path empty = dir.path() / "empty.fgd";
    // A base class alone makes no entity, so this file counts as giving no classes although it
    // parses.
    Write(empty, "// only a comment\n@BaseClass = Base []\n");
    const fs::path huge = dir.path() / "huge.fgd";
    Write(huge, "");
    // Grows the file to 40 * 1,048,576 bytes without writing them out, which is enough to pass the
    // 32 MB limit.
    fs::resize_file(huge, 40u << 20);
    const struct {
        fs::path path;
        std::string problem;
    } cases[] = {
        {dir.path() / "none.fgd", "cannot read " + (dir.path() / "none.fgd").string() + ": no such file"},
        {dir.path(), "cannot read " + dir.path().string() + ": not a file"},
        {empty, empty.string() + " defines no point or solid class"},
        {huge, "cannot read " + huge.string() + ": too large (40 MB; a definition file has at most 32 MB)"},
    };
    // Whatever went wrong, the caller still gets a complete set to work with, and the reason in
    // problem.
    for (const auto& c : cases) {
        const LoadedDefinitions loaded = ReadDefinitionFile(c.path.string());
        EXPECT_EQ(loaded.problem, c.problem);
        EXPECT_TRUE(loaded.set->IsBuiltIn());
        EXPECT_EQ(loaded.set->Classes().size(), 71u);
    }
    // An empty path is no failure: it gives no problem text, unlike the path of a file that does
    // not exist.
    EXPECT_TRUE(ReadDefinitionFile("").problem.empty());
}

TEST(DefinitionFile, ReadOncePerProcessAndAgainWhenAFileChanged) {
    test::TempDir dir;
    const fs::path main = dir.path() / "mod.fgd";
    const fs::path base = dir.path() / "base.fgd";
    Write(main, "@include \"base.fgd\"\n@PointClass base(B) = one []\n");
    Write(base, "@BaseClass = B []\n");
    const auto first = DefinitionsFor(main.string());
    EXPECT_EQ(first->set->Classes().size(), 1u);
    // Comparing the pointers shows whether the file was read again. With true the call looks for
    // changes, and finding none it returns the same result.
    EXPECT_EQ(DefinitionsFor(main.string(), true), first);
    // A path with "." in the middle leads to the same stored result, so one file is not read twice
    // under two spellings.
    EXPECT_EQ(DefinitionsFor((dir.path() / "." / "mod.fgd").string()), first);

    // An included file changes: only a look for changes reads it again.
    Write(base, "@BaseClass = B []\n@PointClass = two []\n");
    // Without the second argument the old result stands, even though base.fgd now says something
    // else.
    EXPECT_EQ(DefinitionsFor(main.string()), first);
    // main itself was not touched, so the look for changes must cover the included files too.
    const auto second = DefinitionsFor(main.string(), true);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->set->Classes().size(), 2u);
    // A file that appears where none was is found too.
    const fs::path later = dir.path() / "later.fgd";
    // The fallback for a missing file must not stick: once the file exists, a call with true has
    // to replace it.
    EXPECT_TRUE(DefinitionsFor(later.string())->set->IsBuiltIn());
    Write(later, "@PointClass = three []\n");
    EXPECT_TRUE(DefinitionsFor(later.string(), true)->set->Find("three"));
}

} // namespace
} // namespace keldo
