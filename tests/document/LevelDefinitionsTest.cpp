// SPDX-License-Identifier: GPL-2.0-or-later
#include "definitions/DefinitionSet.h"
#include "textures/GlobalSettingsDialog.h"

#include "document/DocumentFixture.h"
#include "support/TestSupport.h"

#include <fstream>

namespace keldo::test {
namespace {

// These tests follow the choice of an entity definition file, from the settings dialog and the
// saved level to the classes, colours and sizes the document takes from it. A level may name its
// own file, which wins over the path in the global settings; with neither, the built-in classes
// are used. The fixture swaps in prompts that can play the settings dialog and collect messages,
// and puts the global path back afterwards, since Globals() is shared by the tests of a run.
void Write(const std::filesystem::path& path, const std::string& text) {
    // Binary mode keeps each \n as one byte on every platform. The stream is a temporary, closed
    // at the end of the statement, so the whole text is on disk before a test goes on to read it.
    std::ofstream(path, std::ios::binary) << text;
}

class SettingsPrompts : public DialogPrompts {
public:
    std::function<bool(CGlobalSettingsDialog&)> settings;
    // Without a callback the dialog answers false, as if cancelled.
    bool RunGlobalSettingsDialog(CGlobalSettingsDialog& d) override { return settings ? settings(d) : false; }
};

class LevelDefinitionsTest : public DocumentTest {
protected:
    // The global path is saved before the test body can change it, and the destructor restores it
    // even when an assertion ends the test early.
    LevelDefinitionsTest() : saved_(Globals().entityDefinitionsPath) { doc.SetPrompts(&settingsPrompts); }
    ~LevelDefinitionsTest() override { Globals().entityDefinitionsPath = saved_; }

    SettingsPrompts settingsPrompts;
    TempDir dir;

private:
    std::string saved_;
};

TEST_F(LevelDefinitionsTest, TheLevelsOwnFileIsAnOptionalLastLine) {
    const std::string without = doc.SaveText();
    EXPECT_EQ(without.find("EntityDefinitions"), std::string::npos);

    doc.entityDefinitionsPath = "../mods/my mod.fgd";
    const std::string with = doc.SaveText();
    // Everything an older reader looks for comes first, unchanged.
    EXPECT_EQ(with, without + "EntityDefinitions ../mods/my mod.fgd\r\n");
    // The path has a space in it, so the reader must take the rest of the line and not just one
    // word.
    auto loaded = CKELDODoc::OpenText(with);
    EXPECT_EQ(loaded->entityDefinitionsPath, "../mods/my mod.fgd");
    EXPECT_EQ(loaded->SaveText(), with);
    EXPECT_EQ(CKELDODoc::OpenText(without)->entityDefinitionsPath, "");
}

TEST_F(LevelDefinitionsTest, TheFileInForceIsTheLevelsOwnElseTheGlobalOne) {
    Globals().entityDefinitionsPath = "/mods/all.fgd";
    EXPECT_EQ(doc.EntityDefinitionsFile(), "/mods/all.fgd");
    doc.entityDefinitionsPath = "defs/own.fgd";
    EXPECT_EQ(doc.EntityDefinitionsFile(), "defs/own.fgd"); // a new level: from the current folder
    // Once the level has a path, a relative definition path is taken from the level's folder:
    // /maps/e1 and defs/own.fgd give /maps/e1/defs/own.fgd. An absolute path, tried next, is left
    // as it is.
    doc.pathName = "/maps/e1/start.kld";
    EXPECT_EQ(doc.EntityDefinitionsFile(), "/maps/e1/defs/own.fgd");
    doc.entityDefinitionsPath = "/abs/own.fgd";
    EXPECT_EQ(doc.EntityDefinitionsFile(), "/abs/own.fgd");
    Globals().entityDefinitionsPath.clear();
    doc.entityDefinitionsPath.clear();
    EXPECT_TRUE(doc.Definitions().IsBuiltIn());
}

TEST_F(LevelDefinitionsTest, ProblemsAreShownOnceForEachReading) {
    const auto file = dir.path() / "mod.fgd";
    Write(file, "@PointClass = good []\n@PointClass = bad [ x(\n");
    doc.entityDefinitionsPath = file.string();
    // This lookup comes before the refresh, yet one message is expected after both: an unchanged
    // file does not report its problems again.
    EXPECT_TRUE(doc.Definitions().Find("good")); // what could be read is used
    doc.RefreshDefinitions();
    ASSERT_EQ(settingsPrompts.messages.size(), 1u);
    EXPECT_EQ(settingsPrompts.messages[0],
              "The entity definition file " + file.string() +
                  " has errors; the classes that could be read are used.\n" + file.string() +
                  ":2: error: expected the type of key x and ')', found the end of the file\n" +
                  file.string() + ":2: error: the '[' of class bad is not closed with ']'");
    doc.RefreshDefinitions();
    EXPECT_EQ(settingsPrompts.messages.size(), 1u);

    // The file is mended, then lost: the built-in classes stand, and the user is told why.
    Write(file, "@PointClass = good []\n// mended\n");
    doc.RefreshDefinitions();
    // A reading without errors adds no message, so the next one, at index 1, can only come from
    // the loss of the file.
    EXPECT_EQ(settingsPrompts.messages.size(), 1u);
    std::filesystem::remove(file);
    doc.RefreshDefinitions();
    ASSERT_EQ(settingsPrompts.messages.size(), 2u);
    EXPECT_EQ(settingsPrompts.messages[1], "The entity definitions cannot be used: cannot read " +
                                               file.string() +
                                               ": no such file.\nThe built-in classes are used.");
    EXPECT_TRUE(doc.Definitions().IsBuiltIn());
}

TEST_F(LevelDefinitionsTest, UngroupedEntitiesShowTheirClassColourAndEveryOneItsSize) {
    const auto file = dir.path() / "colours.fgd";
    Write(file,
          "@PointClass color(0 255 0) size(-16 -16 -24, 16 16 32) = light []\n@PointClass = plain []\n");
    Globals().entityDefinitionsPath = file.string();
    // The entities get indices 0 to 3 in this order. Each of the three lights then meets a
    // different rule: 0 shows the class colour, 1 its group's and 3 the selection's.
    for (const char* name : {"light", "light", "plain", "light"}) {
        CEntity e;
        e.AddPair("classname", name);
        e.AddPair("origin", "0 0 0");
        e.ReadOrigin();
        doc.AppendEntity(e);
    }
    doc.AppendGroup(CBGroup{});
    doc.entities[1].eGroup = 0;
    doc.entities[3].eFlags |= ENTITY_SELECTED;
    // The current entity has a colour of its own that beats the class colour, so there must be
    // none while the other rules are checked.
    doc.currentEntity = -1;
    doc.RefreshGroupState();
    EXPECT_EQ(doc.EntityColour(0), MakeColour(0, 255, 0));
    // The box the views draw, in editor axes (y up).
    EXPECT_EQ(doc.EntityLook(0).mins, (Vector3{-16, -24, -16}));
    // The class "plain" states no size and gets a box reaching 8 units from the origin.
    EXPECT_EQ(doc.EntityLook(2).maxs, (Vector3{8, 8, 8}));
    EXPECT_EQ(doc.EntityColour(1), doc.groups[0].gCol); // a group's colour comes first
    EXPECT_EQ(doc.EntityColour(2), kWhite);             // no colour in the class
    EXPECT_EQ(doc.EntityColour(3), kCyan);              // selected
    doc.currentEntity = 0;
    EXPECT_EQ(doc.EntityColour(0), kRed); // current
}

TEST_F(LevelDefinitionsTest, MapSettingsSetsBothFilesAndMarksTheLevelForItsOwn) {
    // The level's own path is left alone here, so only the global one changes and the level stays
    // unmodified.
    settingsPrompts.settings = [](CGlobalSettingsDialog& d) {
        EXPECT_TRUE(d.forLevel);
        d.definitionsPath = "/mods/all.fgd";
        return true;
    };
    doc.OnCommand(cmd::kMapSettings);
    EXPECT_EQ(Globals().entityDefinitionsPath, "/mods/all.fgd");
    EXPECT_FALSE(doc.IsModified());                 // a program setting, not the level's
    EXPECT_EQ(settingsPrompts.messages.size(), 1u); // the file cannot be read: said at once

    settingsPrompts.settings = [](CGlobalSettingsDialog& d) {
        // The dialog opens with the path accepted in the run before.
        EXPECT_EQ(d.definitionsPath, "/mods/all.fgd");
        d.levelDefinitionsPath = "own.fgd";
        // The path was typed into the dialog's copy, so a false answer must leave the document
        // without it.
        return false; // Cancel
    };
    doc.OnCommand(cmd::kMapSettings);
    EXPECT_EQ(doc.entityDefinitionsPath, "");
    settingsPrompts.settings = [](CGlobalSettingsDialog& d) {
        d.levelDefinitionsPath = "own.fgd";
        return true;
    };
    doc.OnCommand(cmd::kMapSettings);
    EXPECT_EQ(doc.entityDefinitionsPath, "own.fgd");
    EXPECT_TRUE(doc.IsModified());
}

} // namespace
} // namespace keldo::test
