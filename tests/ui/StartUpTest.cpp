// SPDX-License-Identifier: GPL-2.0-or-later
// How the editor starts: the files on its command line (levels, Quake maps, files that cannot
// be opened), the manual behind Help, and the program itself run without a display.

#include "app/KeldoApp.h"
#include "app/Level.h"
#include "app/MainFrame.h"
#include "app/Manual.h"
#include "app/SplashWindow.h"
#include "document/CommandIds.h"
#include "settings/GlobalSettings.h"
#include "document/Document.h"
#include "platform/Files.h"
#include "support/Fakes.h"
#include "support/SampleMaps.h"
#include "support/TestSupport.h"

#include <QDesktopServices>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>
#include <filesystem>

using namespace keldo;

namespace {

// Returns void because QVERIFY leaves the function with a plain return. A failed write marks the
// running test as failed, but control still goes back to the caller.
void Write(const QString& path, const std::string& text) {
    QVERIFY(WriteFileAtomically(path.toStdString(), text, nullptr));
}

// The editor program run as a user would, without a display or a chosen Qt platform.
test::CommandRun Editor(const std::string& environment, const std::string& args) {
    // env removes the three variables first and applies the assignments after that, so a case can
    // set one again: "DISPLAY=:65432" gives the editor that display and no other. Just the program
    // path is quoted; environment and args go in as written.
    return test::RunCommand("env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " + environment + " " +
                            test::Quoted(KELDO_EDITOR_PATH) + " " + args);
}

} // namespace

// Stands in for the desktop's web browser.
class Browser : public QObject {
    Q_OBJECT
public:
    // Keeps repeats, so that opening the same page three times can be counted.
    QList<QUrl> opened;
public slots:
    // QDesktopServices calls this by its name, "open", with a single QUrl. It has to stay a slot
    // with that signature.
    void open(const QUrl& url) { opened << url; }
};

class StartUpTest : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the other tests. Test mode moves the standard writable folders away from
    // the user's own. The single view per level set below is what the window count in the
    // command-line test relies on.
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setOrganizationName("KELDO-test");
        QCoreApplication::setApplicationName("StartUpTest");
        // These tests follow one window per level; the four views have their own test.
        Globals().openInOneView = true;
        CSplashWindow::EnableSplash(false);
    }

    void everyFileOnTheCommandLineOpensOrIsReported() {
        QTemporaryDir dir;
        const QString level = dir.filePath("room.kld"), map = dir.filePath("cube.map"),
                      bad = dir.filePath("bad.map"), missing = dir.filePath("missing.kld");
        Write(level, CKELDODoc().SaveText());
        Write(map, test::kCubeAndLightMap);
        Write(bad, "worldspawn {");
        CKELDOApp app;
        auto prompts = std::make_unique<test::ScriptedPrompts>();
        // The application takes over the prompts object, so this plain pointer is kept to read the
        // messages and must not be used once the application has let go of it.
        test::ScriptedPrompts* seen = prompts.get();
        app.SetPrompts(std::move(prompts));
        // Good and bad files alternate on purpose: the map after the missing file must still open,
        // and the messages must come in command-line order.
        QVERIFY(app.InitInstance({"--no-splash", level, missing, map, bad}));
        QCOMPARE(seen->messages,
                 (std::vector<std::string>{
                     "Cannot open " + missing.toStdString() + ": No such file or directory",
                     "Cannot open " + bad.toStdString() +
                         ": line 1: expected \"{\" to open the world entity, found \"worldspawn\""}));
        // The map's level is the active one because it is the last file that opens; bad.map comes
        // later but makes no window.
        CMainFrame* frame = app.mainFrame();
        QCOMPARE(frame->mdiArea()->subWindowList().size(), 2);

        // The map is imported into a level of its own, built as an opened level is, with no file
        // yet: saving asks for a name, so the map is never written over.
        CLevel* imported = frame->activeLevel();
        QVERIFY(imported->path().empty());
        QVERIFY(imported->IsModified());
        QCOMPARE(imported->doc().CountBrushes(), 1);
        QCOMPARE(imported->doc().entities.size(), size_t(1));
        imported->doc().world.CollectStatistics();
        // The test gives no rebuild command, so the 6, as many as a cube has sides, has to come
        // from what the import built.
        QCOMPARE(imported->doc().world.insertedCount, 6);
    }

    void helpShowsTheManualInTheBrowser() {
        CMainFrame frame;
        auto prompts = std::make_unique<test::ScriptedPrompts>();
        test::ScriptedPrompts* seen = prompts.get();
        frame.SetPrompts(std::move(prompts));
        frame.SetManualPath("");
        frame.OnCommand(cmd::kHelpTopics);
        QCOMPARE(seen->messages, std::vector<std::string>{"No help file is installed."});

        Browser browser;
        // From here on file URLs go to the recorder and not to a real browser, so the manual need
        // not exist at the path below.
        QDesktopServices::setUrlHandler("file", &browser, "open");
        const QString manual = "/usr/share/doc/keldo/manual.html";
        frame.SetManualPath(manual);
        for (int id : {cmd::kHelpTopics, cmd::kHelp, cmd::kContextHelp})
            frame.OnCommand(id);
        // The handler is registered for the whole program while browser is local to this test, so
        // it is taken back before browser goes away.
        QDesktopServices::unsetUrlHandler("file");
        QCOMPARE(browser.opened, QList<QUrl>(3, QUrl::fromLocalFile(manual)));
        // The one message is from the first half of the test; none of the three help commands
        // added another.
        QCOMPARE(seen->messages.size(), size_t(1));
    }

    // The search starts from the program's folder: from usr/bin it finds
    // ../share/doc/keldo/manual.html, from build it finds doc/manual.html.
    void manualIsFoundInstalledOrInTheBuild() {
        const test::TempDir dir;
        const std::filesystem::path installed = dir.path() / "usr/share/doc/keldo/manual.html",
                                    built = dir.path() / "build/doc/manual.html";
        std::filesystem::create_directories(dir.path() / "usr/bin");
        std::filesystem::create_directories(installed.parent_path());
        std::filesystem::create_directories(built.parent_path());
        // The folders exist but the manuals do not yet, so this has to come before the two writes.
        // Finding nothing gives an empty string.
        QCOMPARE(FindManual(dir.path() / "usr/bin"), std::string());
        Write(QString::fromStdString(installed.string()), "<html></html>");
        Write(QString::fromStdString(built.string()), "<html></html>");
        // Both manuals exist by now, so each starting folder must lead to its own.
        QCOMPARE(FindManual(dir.path() / "usr/bin"), installed.string());
        QCOMPARE(FindManual(dir.path() / "build"), built.string());
    }

    // The three option cases also run without a display, yet get their own answers, so options
    // must be handled before a display is looked for. Status 1 means no usable display, 2 an
    // unknown option.
    void withoutADisplayTheProgramSaysSoAndStops() {
        struct Case {
            std::string environment, args;
            int status;
            std::string out, err; // err exactly; out by its start
        } cases[] = {
            {"", "", 1, "", "keldo: no display (set DISPLAY or WAYLAND_DISPLAY, or use xvfb-run)\n"},
            {"DISPLAY=:65432", "room.kld", 1, "",
             "keldo: cannot connect to display :65432 (set DISPLAY or WAYLAND_DISPLAY, or use xvfb-run)\n"},
            {"", "--version", 0, std::string("keldo ") + KELDO_VERSION + "\n", ""},
            {"", "--help", 0, "usage: keldo [--no-splash] [FILE...]\n", ""},
            {"", "--frob", 2, "", "keldo: unknown option --frob (keldo --help lists the options)\n"},
        };
        for (const Case& c : cases) {
            const test::CommandRun r = Editor(c.environment, c.args);
            QCOMPARE(r.status, c.status);
            // rfind with position 0 can match only at the very start, so it tests for a prefix:
            // --help may list more after its usage line.
            QVERIFY2(r.out.rfind(c.out, 0) == 0, r.out.c_str());
            QCOMPARE(r.err, c.err);
        }
    }
};

QTEST_MAIN(StartUpTest)
#include "StartUpTest.moc"
