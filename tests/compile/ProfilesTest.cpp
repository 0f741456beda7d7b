// SPDX-License-Identifier: GPL-2.0-or-later
// Compile profiles: the default, the dialog's edits, and the settings file they live in.

#include "compile/ProfileFile.h"
#include "platform/Files.h"
#include "support/StandInPrograms.h"

#include <gtest/gtest.h>

namespace keldo {
namespace {

// Checks compile profiles as data: what the default holds, how edits change a set, and how a set
// survives being written as text and read back. A set is a list of profiles plus the name of the
// last one run, and the edit functions return an empty string on success or a message on refusal.
// Reading is lenient: bad lines are skipped and reported by number, and the default profile stands
// in when nothing usable is left. TwoProfiles supplies the richer set for the text and file tests.
TEST(CompileProfiles, TheDefaultRunsQbspLightAndVisFromThePath) {
    const CompileProfile p = DefaultProfile();
    EXPECT_EQ(p.name, "Quake");
    ASSERT_EQ(p.steps.size(), 3u);
    EXPECT_EQ(p.steps[0].program, "qbsp");
    EXPECT_EQ(p.steps[1].program, "light");
    EXPECT_EQ(p.steps[2].program, "vis");
    for (const CompileStep& s : p.steps) {
        EXPECT_TRUE(s.enabled);
        EXPECT_EQ(s.arguments.find("-leaktest"), std::string::npos);
    }
    EXPECT_TRUE(p.outputFolder.empty()); // beside the level
    EXPECT_TRUE(p.copyBspTo.empty());
    EXPECT_FALSE(p.runGame);
    // The variable is stored unexpanded; a level's name is filled in only when a plan is made. The
    // game's arguments are there although runGame is off, ready for when it is switched on.
    EXPECT_NE(p.game.arguments.find("+map ${LEVEL_NAME}"), std::string::npos);
}

TEST(CompileProfiles, AddCopyRenameAndDeleteKeepNamesUniqueAndOneProfileLeft) {
    ProfileSet set{{DefaultProfile()}, "Quake"};
    EXPECT_EQ(AddProfile(set, "Fast"), "");
    EXPECT_EQ(AddProfile(set, "Fast"), "There is already a profile named \"Fast\".");
    EXPECT_EQ(AddProfile(set, ""), "A profile needs a name.");
    // In the file a name stands between brackets on a line of its own, so a "]" or a line break
    // inside it could not be read back.
    EXPECT_NE(AddProfile(set, "a]b"), "");
    EXPECT_NE(AddProfile(set, "two\nlines"), "");
    EXPECT_NE(AddProfile(set, " padded"), "");
    // Only the first "Fast" got in; a refused name leaves the set as it was.
    ASSERT_EQ(set.profiles.size(), 2u);

    set.profiles[0].steps[1].enabled = false;
    // Copies go to the end of the list, so the order is now Quake, Fast, Quake (copy), and the
    // next one follows.
    EXPECT_EQ(CopyProfile(set, 0), "");
    EXPECT_EQ(CopyProfile(set, 0), "");
    ASSERT_EQ(set.profiles.size(), 4u);
    EXPECT_EQ(set.profiles[2].name, "Quake (copy)");
    EXPECT_EQ(set.profiles[3].name, "Quake (copy 2)");
    EXPECT_FALSE(set.profiles[2].steps[1].enabled); // a copy is the whole profile
    // Copying "Quake (copy 2)" counts on to "(copy 3)" rather than stacking a second "(copy)" on
    // the name.
    EXPECT_EQ(CopyProfile(set, 3), "");
    EXPECT_EQ(set.profiles[4].name, "Quake (copy 3)");
    // "(copying)" is not a copy mark, so the whole name is kept and gets a mark of its own.
    EXPECT_EQ(CopyName(set, "Odd (copying)"), "Odd (copying) (copy)");
    set.profiles.pop_back();
    // Four profiles are left, so index 9 is out of range and is refused with a message.
    EXPECT_NE(CopyProfile(set, 9), "");

    // Renaming the last profile run keeps it the last one; renaming to its own name is fine.
    EXPECT_EQ(RenameProfile(set, 0, "Quake"), "");
    EXPECT_EQ(RenameProfile(set, 0, "Full"), "");
    EXPECT_EQ(set.last, "Full");
    EXPECT_EQ(set.Last()->name, "Full");
    // "Fast" belongs to another profile, so the rename is refused.
    EXPECT_NE(RenameProfile(set, 0, "Fast"), "");

    EXPECT_EQ(DeleteProfile(set, 0), "");
    // The deleted profile was the last one run, and its name is cleared so that it does not point
    // at nothing.
    EXPECT_EQ(set.last, "");
    EXPECT_EQ(set.Last()->name, "Fast"); // the first one, when the last run is gone
    while (set.profiles.size() > 1)
        EXPECT_EQ(DeleteProfile(set, 0), "");
    // A set must keep at least one profile, since Last() falls back to the first.
    EXPECT_EQ(DeleteProfile(set, 0), "The last profile cannot be deleted.");
}

ProfileSet TwoProfiles() {
    // The last run is named here before that profile is added below; the two names must match for
    // the set to be whole.
    ProfileSet set{{DefaultProfile()}, "Release build"};
    CompileProfile p = DefaultProfile();
    p.name = "Release build";
    p.outputFolder = "${LEVEL_DIR}/out dir";
    p.copyBspTo = "${GAME_DIR}/id1/maps";
    p.gameFolder = "/games/quake";
    p.runGame = true;
    // Quotes, blanks and a second "=" are in the value on purpose, to show that only the first "="
    // on a line separates key from value.
    p.steps[0].arguments = "-threads 4 \"${MAP}\" = 'odd = value'";
    p.steps[1].enabled = false;
    p.steps[2].workingFolder = "/tmp";
    // A fourth step, so the number of steps differs from the default's and a lost step would be
    // noticed.
    p.steps.push_back({"/opt/tools/bspinfo", "", "", true});
    set.profiles.push_back(p);
    return set;
}

TEST(CompileProfiles, TheFileGivesBackWhatWasWritten) {
    const ProfileSet set = TwoProfiles();
    const std::string text = WriteProfilesText(set);
    std::vector<std::string> problems;
    // Compares the whole set, including the last run and the step that is off.
    EXPECT_EQ(ReadProfilesText(text, &problems), set);
    EXPECT_TRUE(problems.empty());
    EXPECT_NE(text.find("\n[Release build]\n"), std::string::npos);
    EXPECT_NE(text.find("\nstep = qbsp\narguments = -threads 4 \"${MAP}\" = 'odd = value'\n"),
              std::string::npos);

    // A line break typed into a value cannot start a key of its own.
    ProfileSet broken = set;
    broken.profiles[1].steps[0].arguments = "a\nstep = rm";
    const ProfileSet back = ReadProfilesText(WriteProfilesText(broken), nullptr);
    // The line break was written as a blank. Had it been kept, "step = rm" would have been read as
    // a fifth step.
    ASSERT_EQ(back.profiles[1].steps.size(), 4u);
    EXPECT_EQ(back.profiles[1].steps[0].arguments, "a step = rm");
}

TEST(CompileProfiles, ADamagedFileKeepsWhatItCanAndSaysWhatItSkipped) {
    // The last two lines of the [B] profile's header and step use CRLF endings, which must not end
    // up in the values.
    const char* text = "# comment\n"
                       "last = B\n"
                       "colour = red\n"
                       "[A]\n"
                       "arguments = before any step\n"
                       "step = qbsp\n"
                       "enabled = maybe\n"
                       "no equals sign here\n"
                       "future key = 1\n"
                       "[A]\n"
                       "step = ignored\n"
                       "[B\n"
                       "[B]\r\n"
                       "step = vis\r\n"
                       "enabled = no\n";
    std::vector<std::string> problems;
    const ProfileSet set = ReadProfilesText(text, &problems);
    ASSERT_EQ(set.profiles.size(), 2u);
    EXPECT_EQ(set.last, "B");
    EXPECT_EQ(set.profiles[0].name, "A");
    // "step = ignored" follows the second [A], whose header was refused, so it is not added to the
    // first A.
    ASSERT_EQ(set.profiles[0].steps.size(), 1u);
    // The value "maybe" was skipped, so the step keeps its default of being on.
    EXPECT_TRUE(set.profiles[0].steps[0].enabled);
    EXPECT_EQ(set.profiles[1].name, "B");
    ASSERT_EQ(set.profiles[1].steps.size(), 1u);
    EXPECT_FALSE(set.profiles[1].steps[0].enabled);
    const std::vector<std::string> expected = {
        "line 3: \"colour\" outside a profile",
        "line 5: \"arguments\" before the first step",
        "line 7: expected yes or no",
        "line 8: expected \"key = value\"",
        "line 9: unknown key \"future key\"",
        "line 10: There is already a profile named \"A\".",
        "line 12: expected \"]\" after the profile name",
    };
    EXPECT_EQ(problems, expected);

    // Nothing usable at all still leaves the default to compile with.
    EXPECT_EQ(ReadProfilesText("garbage\n", nullptr).profiles, std::vector<CompileProfile>{DefaultProfile()});
}

TEST(CompileProfiles, LoadAndSaveInTheConfigurationFolder) {
    test::TempDir dir;
    // The lambda limits the override to this one call, so the path is worked out before the next
    // block sets other values.
    const std::string path = [&] {
        test::ScopedEnvironment config("XDG_CONFIG_HOME", dir.path().string());
        return DefaultProfilesPath();
    }();
    EXPECT_EQ(path, dir.File("KELDO/compile-profiles"));
    {
        // The XDG rules say a relative path here is to be ignored, so the answer falls back to
        // .config in the home folder.
        test::ScopedEnvironment relative("XDG_CONFIG_HOME", "not/absolute");
        test::ScopedEnvironment home("HOME", "/home/someone");
        EXPECT_EQ(DefaultProfilesPath(), "/home/someone/.config/KELDO/compile-profiles");
    }

    std::vector<std::string> problems;
    const ProfileSet fresh = LoadProfiles(path, &problems);
    EXPECT_TRUE(problems.empty()); // no file yet is no problem
    EXPECT_EQ(fresh.profiles, std::vector<CompileProfile>{DefaultProfile()});

    std::string error;
    ASSERT_TRUE(SaveProfiles(path, TwoProfiles(), &error)) << error; // makes the KELDO folder
    EXPECT_EQ(LoadProfiles(path, &problems), TwoProfiles());
    EXPECT_TRUE(problems.empty());

    ASSERT_TRUE(WriteFileAtomically(path, "[A]\nstep = qbsp\nbogus\n", &error));
    const ProfileSet damaged = LoadProfiles(path, &problems);
    EXPECT_EQ(damaged.profiles.size(), 1u);
    ASSERT_EQ(problems.size(), 1u);
    // The message from the text reader gets the file's path in front. The good lines before it are
    // still used, which is why one profile was loaded.
    EXPECT_EQ(problems[0], path + ": line 3: expected \"key = value\"");

    // Emptied so that the count below is of the next load alone.
    problems.clear();
    // A folder cannot be read as a file: that gives one problem and the default profile, unlike a
    // missing file, which gives no problem.
    EXPECT_EQ(LoadProfiles(dir.path().string(), &problems).profiles.size(), 1u); // a folder
    EXPECT_EQ(problems.size(), 1u);
    // A folder that cannot be made is reported.
    ASSERT_TRUE(WriteFileAtomically(dir.File("file"), "x", &error));
    error.clear();
    // "file" is a regular file, so "file/sub" cannot be created under it and the save must fail.
    EXPECT_FALSE(SaveProfiles(dir.File("file/sub/profiles"), TwoProfiles(), &error));
    EXPECT_NE(error.find("file/sub"), std::string::npos) << error;
}

} // namespace
} // namespace keldo
