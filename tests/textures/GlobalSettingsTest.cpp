#include "textures/GlobalSettings.h"
#include "textures/GlobalSettingsDialog.h"

#include "support/Fakes.h"

#include <functional>
#include <gtest/gtest.h>

namespace keldo {
namespace {

// Prompts whose Global Settings dialog runs a script on the values, then answers OK or Cancel.
class SettingsPrompts : public test::ScriptedPrompts {
public:
    std::function<bool(CGlobalSettingsDialog&)> dialog;
    bool RunGlobalSettingsDialog(CGlobalSettingsDialog& d) override { return dialog(d); }
};

TEST(GlobalSettings, DefaultsAndTheDialog) {
    const GlobalSettings defaults;
    EXPECT_EQ(defaults.wadPath, "MYWAD.WAD");
    EXPECT_EQ(defaults.palettePath, "PALETTE.LMP");
    EXPECT_EQ(defaults.activeAxisMask, 0);

    SettingsPrompts prompts;
    prompts.openFiles = {"/data/q.lmp", "/data/q.wad", std::nullopt};
    GlobalSettings s;
    // Browse twice then Cancel: nothing changes.
    prompts.dialog = [&](CGlobalSettingsDialog& d) {
        EXPECT_EQ(d.palettePath, "PALETTE.LMP");
        EXPECT_EQ(d.wadPath, "MYWAD.WAD");
        d.BrowsePalette(prompts);
        d.BrowseWad(prompts);
        d.BrowseWad(prompts); // cancelled: keeps the chosen file
        EXPECT_EQ(d.wadPath, "/data/q.wad");
        return false;
    };
    EditGlobalSettings(s, prompts);
    EXPECT_EQ(s.palettePath, "PALETTE.LMP");
    EXPECT_EQ(s.wadPath, "MYWAD.WAD");
    ASSERT_EQ(prompts.fileDialogs.size(), 3u);
    EXPECT_EQ(prompts.fileDialogs[0].defaultExtension, "lmp");
    EXPECT_EQ(prompts.fileDialogs[0].filter, "Lump Files (*.lmp)|*.lmp|All Files (*.*)|*.*||");
    EXPECT_EQ(prompts.fileDialogs[1].filter, "Wad Files (*.wad)|*.wad|All Files (*.*)|*.*||");

    // OK takes both strings, even a path that names no file.
    prompts.dialog = [](CGlobalSettingsDialog& d) {
        d.palettePath = "nowhere.lmp";
        d.wadPath = "textures/other.wad";
        return true;
    };
    EditGlobalSettings(s, prompts);
    EXPECT_EQ(s.palettePath, "nowhere.lmp");
    EXPECT_EQ(s.wadPath, "textures/other.wad");
}

} // namespace
} // namespace keldo
