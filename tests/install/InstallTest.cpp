// SPDX-License-Identifier: GPL-2.0-or-later
// The installed tree: this build installed into a temporary prefix, as `cmake --install` and
// `make install PREFIX=...` do, then checked file by file and with the desktop's own tools.

#include "platform/Files.h"
#include "support/TestSupport.h"

#include <QImage>
#include <QMimeDatabase>
#include <QMimeType>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <iostream>
#include <memory>
#include <sstream>

namespace keldo {
namespace {

namespace fs = std::filesystem;
using test::CommandRun;
using test::Quoted;
using test::RunCommand;

// Whether a program is on the PATH.
bool Have(const char* program) {
    // The shell's command -v exits with 0 when it can resolve the name, so the program itself is
    // not started to find out.
    return RunCommand(std::string("command -v ") + program).status == 0;
}

// The tree and the result of the install are static, so the tests all look at the same files. One
// of them adds to the tree: update-mime-database writes its output under share/mime. The folder
// check of the first test allows for that, since it accepts anything below share/mime/.
class Install : public ::testing::Test {
protected:
    // One install for all the tests of the tree.
    static void SetUpTestSuite() {
        // The folder comes first because its path goes into the --prefix argument of the command.
        prefix_ = std::make_unique<test::TempDir>();
        install_ = RunCommand(Quoted(KELDO_CMAKE_COMMAND) + " --install " + Quoted(KELDO_BUILD_DIR) +
                              " --prefix " + Quoted(prefix_->path().string()));
    }
    // Ends the folder object with the suite instead of leaving it to static destruction at program
    // exit.
    static void TearDownTestSuite() { prefix_.reset(); }

    // A fatal failure here keeps the test body from running, so a failed install shows up with the
    // command's own output and not as a row of missing files.
    void SetUp() override { ASSERT_EQ(install_.status, 0) << install_.out << install_.err; }

    static fs::path Prefix() { return prefix_->path(); }
    static std::string Text(const std::string& relative) {
        // A file that gives no content becomes an empty text, so a later search in it returns npos
        // and the test fails with its own message.
        return ReadWholeFile((Prefix() / relative).string(), nullptr).value_or("");
    }

    static std::unique_ptr<test::TempDir> prefix_;
    static CommandRun install_;
};
// Null until SetUpTestSuite fills it and again after TearDownTestSuite, so Prefix() and Text() may
// be used only from within a test.
std::unique_ptr<test::TempDir> Install::prefix_;
CommandRun Install::install_;

TEST_F(Install, PutsEveryFileInItsPlace) {
    // The listing, for the test's log.
    std::vector<std::string> files;
    // Paths are kept relative to the prefix, so they compare with fixed names wherever the
    // temporary folder is.
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(Prefix()))
        if (e.is_regular_file())
            files.push_back(fs::relative(e.path(), Prefix()).string());
    // A directory iterator promises no order; sorting keeps the logs of two runs comparable.
    std::sort(files.begin(), files.end());
    for (const std::string& f : files)
        std::cout << "  " << f << "\n";

    // These must be present. Further files are no failure here; the last loop of the test only
    // limits the folders they may lie in.
    std::vector<std::string> expected = {
        "bin/keldo",
        "bin/keldo-tool",
        "share/applications/keldo.desktop",
        "share/mime/packages/keldo.xml",
        "share/man/man1/keldo.1",
        "share/man/man1/keldo-tool.1",
        "share/doc/keldo/LICENSE",
    };
    // The manual is expected only if the build rendered it. Without it a run in CI fails, while a
    // run elsewhere goes on with the shorter list.
    if (KELDO_MANUAL_RENDERED)
        expected.push_back("share/doc/keldo/manual.html");
    else if (test::RunningInCi())
        ADD_FAILURE() << "the manual was not rendered: python3-markdown is missing";
    for (const std::string& f : expected)
        EXPECT_TRUE(std::find(files.begin(), files.end(), f) != files.end()) << f;
    for (const char* program : {"bin/keldo", "bin/keldo-tool"})
        EXPECT_NE(fs::status(Prefix() / program).permissions() & fs::perms::owner_exec, fs::perms::none)
            << program;

    // The icons at the sizes desktops look up, each of its size.
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256, 512})
        for (const char* icon : {"apps/keldo.png", "mimetypes/application-x-keldo-level.png"}) {
            // For size 16 and the first icon this is share/icons/hicolor/16x16/apps/keldo.png.
            const std::string name =
                "share/icons/hicolor/" + std::to_string(size) + "x" + std::to_string(size) + "/" + icon;
            // An image that cannot be loaded is null and has the size 0 x 0, so a missing icon
            // fails the size check without a separate test for the file.
            const QImage image(QString::fromStdString((Prefix() / name).string()));
            EXPECT_EQ(image.size(), QSize(size, size)) << name;
            EXPECT_TRUE(image.hasAlphaChannel()) << name;
        }

    // Nothing lands outside the programs' and the desktop's usual folders.
    for (const std::string& f : files) {
        // rfind with position 0 can match only at the very start, which makes each of these a test
        // for a prefix.
        const bool usual = f.rfind("bin/", 0) == 0 || f.rfind("share/applications/", 0) == 0 ||
                           f.rfind("share/mime/", 0) == 0 || f.rfind("share/icons/hicolor/", 0) == 0 ||
                           f.rfind("share/man/man1/", 0) == 0 || f.rfind("share/doc/keldo/", 0) == 0;
        EXPECT_TRUE(usual) << f;
    }
}

TEST_F(Install, DesktopEntryOpensLevelsAndMaps) {
    const std::string entry = Text("share/applications/keldo.desktop");
    // The newline on both sides makes the whole line match: an Exec line with a further argument
    // would not pass.
    for (const char* line : {"Exec=keldo %F", "Icon=keldo", "Categories=Graphics;3DGraphics;Development;",
                             "MimeType=application/x-keldo-level;text/x-quake-map;"})
        EXPECT_NE(entry.find(std::string("\n") + line + "\n"), std::string::npos) << line;

    // The text checks above need no tool and come first, so they count even where the validator is
    // absent.
    if (!Have("desktop-file-validate"))
        KELDO_SKIP_UNLESS_CI("desktop-file-validate is not installed (desktop-file-utils)");
    const CommandRun r = RunCommand("desktop-file-validate " +
                                    Quoted((Prefix() / "share/applications/keldo.desktop").string()));
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    // Hints (more than one main category, as asked for) are advice; errors and warnings are not.
    EXPECT_EQ(r.out.find("error:"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("warning:"), std::string::npos) << r.out;
}

TEST_F(Install, FileTypesAreKnownByNameAndByContent) {
    if (!Have("update-mime-database"))
        KELDO_SKIP_UNLESS_CI("update-mime-database is not installed (shared-mime-info)");
    const fs::path mime = Prefix() / "share/mime";
    // Builds the database from the XML files in share/mime/packages, among them one file per type.
    // Everything below reads that result, hence the ASSERT.
    ASSERT_EQ(RunCommand("update-mime-database " + Quoted(mime.string())).status, 0);
    EXPECT_TRUE(fs::exists(mime / "application/x-keldo-level.xml"));

    // Qt reads the types the way the desktop does, from the data folders it is given.
    const test::TempDir home;
    ::setenv("XDG_DATA_HOME", home.path().c_str(), 1);
    ::setenv("XDG_DATA_DIRS", (Prefix() / "share").c_str(), 1);
    // The variables have to be set before Qt first looks for type data. With XDG_DATA_HOME in a
    // temporary folder, types the user has installed do not decide the result. Both stay set for
    // the rest of the process.
    const QMimeDatabase types;
    // MatchExtension goes by the name alone, so neither room.kld nor E1M1.MAP has to exist.
    EXPECT_EQ(types.mimeTypeForFile("room.kld", QMimeDatabase::MatchExtension).name(),
              "application/x-keldo-level");
    // The capitals check that the pattern also matches names as old game files spell them.
    EXPECT_EQ(types.mimeTypeForFile("E1M1.MAP", QMimeDatabase::MatchExtension).name(), "text/x-quake-map");
    EXPECT_TRUE(types.mimeTypeForName("application/x-keldo-level").inherits("text/plain"));
    // A level without its extension is known by its first line.
    EXPECT_EQ(types.mimeTypeForData(QByteArray("CKeldoBrush\r\nPolyCount 6\r\n")).name(),
              "application/x-keldo-level");
}

TEST_F(Install, ProgramsRunFromThePrefixAndFindTheManual) {
    const CommandRun version = RunCommand(Quoted((Prefix() / "bin/keldo-tool").string()) + " --version");
    EXPECT_EQ(version.status, 0);
    // The whole output is compared, so an extra line or a missing newline fails too.
    EXPECT_EQ(version.out, std::string("keldo-tool ") + KELDO_VERSION + "\n");

    // env -u takes both display variables away: the help has to print and exit with 0 where no
    // window could open.
    const CommandRun help = RunCommand("env -u DISPLAY -u WAYLAND_DISPLAY " +
                                       Quoted((Prefix() / "bin/keldo").string()) + " --help");
    EXPECT_EQ(help.status, 0) << help.err;
    if (KELDO_MANUAL_RENDERED) {
        // The path expected lies in the temporary prefix, so a path fixed for some other prefix
        // would not match.
        EXPECT_NE(help.out.find("The manual: " + (Prefix() / "share/doc/keldo/manual.html").string() + "\n"),
                  std::string::npos)
            << help.out;
    }
}

TEST_F(Install, ManPagesReadCleanlyAndCoverEveryCommand) {
    const std::string toolPage = Text("share/man/man1/keldo-tool.1");
    // The program's own list of commands is the reference; the man page and the README are held
    // against it.
    const CommandRun list = RunCommand(Quoted((Prefix() / "bin/keldo-tool").string()) + " --help");
    const std::string readme = ReadWholeFile(KELDO_SOURCE_DIR "/README.md", nullptr).value_or("");
    const std::vector<std::string> lines = test::Lines(list.out);
    auto line = std::find(lines.begin(), lines.end(), "Commands:");
    // Fatal, because the loop below steps past this line first and must not advance from the end.
    ASSERT_NE(line, lines.end());
    // The list runs from the line after the heading to the next empty line, and the first word of
    // each line is the command's name.
    for (++line; line != lines.end() && !line->empty(); ++line) {
        std::istringstream words(*line);
        std::string name;
        words >> name;
        std::string escaped; // man pages write a hyphen as \-
        // A command a-b is thus looked up as a\-b.
        for (char c : name)
            escaped += c == '-' ? std::string("\\-") : std::string(1, c);
        // The space after the name stops a longer command that begins with the same letters from
        // counting as this one.
        EXPECT_NE(toolPage.find("\n.SS " + escaped + " "), std::string::npos)
            << name << " is not in keldo-tool(1)";
        EXPECT_NE(readme.find("keldo-tool " + name + " "), std::string::npos)
            << name << " is not in README.md";
    }

    if (!Have("groff"))
        KELDO_SKIP_UNLESS_CI("groff is not installed (groff-base)");
    for (const char* page : {"keldo.1", "keldo-tool.1"}) {
        const std::string path = Quoted((Prefix() / "share/man/man1" / page).string());
        // Every warning groff knows, as man would format the page.
        const CommandRun lint = RunCommand("groff -man -ww -z -Tutf8 " + path);
        EXPECT_EQ(lint.status, 0) << page;
        // groff can warn and still exit with 0, so the error stream has to be empty as well.
        EXPECT_EQ(lint.err, "") << page;
        // The options after -P go to the terminal driver and turn off overstriking for bold and
        // underline, which would otherwise put backspaces between the letters of the headings
        // searched for.
        const CommandRun shown = RunCommand("groff -man -Tutf8 -P-cbou " + path);
        EXPECT_NE(shown.out.find("NAME"), std::string::npos) << page;
        EXPECT_NE(shown.out.find("SYNOPSIS"), std::string::npos) << page;
    }
}

} // namespace
} // namespace keldo
