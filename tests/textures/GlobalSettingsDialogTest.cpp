// SPDX-License-Identifier: GPL-2.0-or-later
#include "textures/GlobalSettingsDialog.h"

#include "support/Fakes.h"

#include <gtest/gtest.h>

#include <functional>

namespace keldo {
namespace {

// Runs the dialog by a script: what the user does in it and which button closes it.
class DialogPrompts : public test::ScriptedPrompts {
public:
    // Must be set before the dialog runs, as calling an empty std::function throws. Its result is
    // the dialog's answer: true for OK, false for Cancel.
    std::function<bool(CGlobalSettingsDialog&)> user;
    // Taken before user runs, so they show what the dialog opened with and not what the script
    // made of it.
    std::string seenPalette, seenWad;
    bool RunGlobalSettingsDialog(CGlobalSettingsDialog& dialog) override {
        seenPalette = dialog.palettePath;
        seenWad = dialog.wadPath;
        return user(dialog);
    }
};

TEST(GlobalSettingsDialog, StartsEmptyAndProgramStartsWithTheDefaultPaths) {
    CGlobalSettingsDialog dialog;
    EXPECT_EQ(dialog.palettePath, "");
    EXPECT_EQ(dialog.wadPath, "");
    GlobalSettings fresh;
    EXPECT_EQ(fresh.wadPath, "MYWAD.WAD");
    EXPECT_EQ(fresh.palettePath, "PALETTE.LMP");
}

TEST(GlobalSettingsDialog, BrowseAsksForTheRightFileAndKeepsThePathWhenCancelled) {
    test::ScriptedPrompts prompts;
    // Answers for the file dialogs in the order they are asked, where nullopt is a cancelled one:
    // two for the palette, then two for the WAD.
    prompts.openFiles = {std::string("/data/quake.lmp"), std::nullopt, std::string("/data/base.wad"),
                         std::nullopt};
    CGlobalSettingsDialog dialog;
    dialog.palettePath = "typed.lmp";
    dialog.wadPath = "typed.wad";

    dialog.BrowsePalette(prompts);
    EXPECT_EQ(dialog.palettePath, "/data/quake.lmp");
    dialog.BrowsePalette(prompts);
    EXPECT_EQ(dialog.palettePath, "/data/quake.lmp");
    dialog.BrowseWad(prompts);
    EXPECT_EQ(dialog.wadPath, "/data/base.wad");
    dialog.BrowseWad(prompts);
    EXPECT_EQ(dialog.wadPath, "/data/base.wad");
    EXPECT_EQ(dialog.palettePath, "/data/quake.lmp");

    // Cancelled requests are recorded too, so the first palette request is at index 0 and the
    // first WAD request at index 2.
    ASSERT_EQ(prompts.fileDialogs.size(), 4u);
    const FileDialogOptions& palette = prompts.fileDialogs[0];
    EXPECT_EQ(palette.defaultExtension, "lmp");
    EXPECT_EQ(palette.filter, "Lump Files (*.lmp)|*.lmp|All Files (*.*)|*.*||");
    // Empty although "typed.lmp" was in the dialog: the typed path is not offered as the starting
    // name.
    EXPECT_EQ(palette.initialName, "");
    EXPECT_FALSE(palette.overwritePrompt);
    EXPECT_FALSE(palette.hideReadOnly);
    const FileDialogOptions& wad = prompts.fileDialogs[2];
    EXPECT_EQ(wad.defaultExtension, "wad");
    EXPECT_EQ(wad.filter, "Wad Files (*.wad)|*.wad|All Files (*.*)|*.*||");
    EXPECT_EQ(wad.initialName, "");
}

TEST(GlobalSettingsDialog, OkStoresBothPathsCancelAfterBrowseKeepsThem) {
    GlobalSettings settings;
    DialogPrompts prompts;
    prompts.openFiles = {std::string("/q/other.lmp"), std::string("/q/other.wad")};
    // The script captures prompts by reference because the same object also answers the file
    // dialogs it opens; both live until the test ends.
    prompts.user = [&](CGlobalSettingsDialog& d) {
        d.BrowsePalette(prompts);
        d.BrowseWad(prompts);
        // Cancel: the browsed paths reached only the dialog, so the settings must still hold their
        // defaults.
        return false;
    };
    EditGlobalSettings(settings, prompts);
    EXPECT_EQ(prompts.seenPalette, "PALETTE.LMP");
    EXPECT_EQ(prompts.seenWad, "MYWAD.WAD");
    EXPECT_EQ(settings.palettePath, "PALETTE.LMP");
    EXPECT_EQ(settings.wadPath, "MYWAD.WAD");

    // A path that names no file is taken as it is.
    prompts.user = [](CGlobalSettingsDialog& d) {
        d.palettePath = "nowhere/none.lmp";
        d.wadPath = "";
        return true;
    };
    EditGlobalSettings(settings, prompts);
    EXPECT_EQ(settings.palettePath, "nowhere/none.lmp");
    // An empty path is stored like any other and does not bring the default back.
    EXPECT_EQ(settings.wadPath, "");
    EXPECT_EQ(settings.activeAxisMask, 0);
}

} // namespace
} // namespace keldo
