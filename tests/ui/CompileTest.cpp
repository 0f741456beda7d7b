// SPDX-License-Identifier: GPL-2.0-or-later
// The Compile dialog, the Build menu's compile with its log, and the leak path in the editor,
// with stand-in compilers written for the tests.

#include "app/BuildCommandIds.h"
#include "app/BuildCommands.h"
#include "app/Level.h"
#include "app/MainFrame.h"
#include "app/SplashWindow.h"
#include "compile/ProfileFile.h"
#include "compile/ui/CompileDialog.h"
#include "compile/ui/CompileLogDock.h"
#include "document/Document.h"
#include "platform/Files.h"
#include "support/Fakes.h"
#include "support/StandInPrograms.h"
#include "views/ui/KeldoView.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableWidget>
#include <QtTest>

#include <filesystem>

using namespace keldo;

namespace {

// Checks compiling from the editing of profiles to the leak path in the views. The dialog tests
// use CCompileDialog alone, while the others make a BuildScene, write a profile whose steps are
// shell scripts and trigger the build command. The profile travels through a file, so it must be
// written before the command runs. A compile goes on after the command returns, so its outcome is
// read from the run, the log dock and the document once compileFinished has come.
QStringList ProfileNames(const ProfileSet& set) {
    QStringList names;
    for (const CompileProfile& p : set.profiles)
        names << QString::fromStdString(p.name);
    return names;
}

// A frame with scripted prompts, a saved level whose name has a blank and a quote, and
// compile profiles kept in the test's own folder.
struct BuildScene {
    // Declared first because levelPath is built from it, and because members are destroyed in
    // reverse order: the folder outlives the frame that works in it.
    test::TempDir dir;
    CMainFrame frame;
    // Owned by the frame once the constructor has handed it over. The pointer is kept to queue
    // answers and read the messages shown.
    test::ScriptedPrompts* prompts;
    CBuildCommands* build;
    CLevel* level = nullptr;
    std::string levelPath = dir.File("my 'level'.kld");

    // The scripted prompts and the profiles path are set before a level is opened, so no test
    // waits on a real message box or touches the user's own profiles.
    BuildScene() {
        auto scripted = std::make_unique<test::ScriptedPrompts>();
        prompts = scripted.get();
        frame.SetPrompts(std::move(scripted));
        build = frame.buildCommands();
        build->SetProfilesPath(dir.File("config/compile-profiles"));
        CKELDODoc doc;
        std::string error;
        doc.SaveFile(levelPath, &error);
        frame.resize(900, 700);
        frame.show();
        level = frame.OpenLevel(QString::fromStdString(levelPath));
    }
    // Replaces the profiles file with a single profile, also named as the last one used, which is
    // the one kBuildRunLast picks.
    void UseSteps(std::vector<CompileStep> steps) {
        CompileProfile p = DefaultProfile();
        p.name = "Test";
        p.steps = std::move(steps);
        std::string error;
        QVERIFY(SaveProfiles(build->profilesPath(), ProfileSet{{p}, "Test"}, &error));
    }
    // Answers the script's path, for use as a step's program. Writing the same name again changes
    // what an already saved profile runs.
    std::string StandIn(const std::string& name, const std::string& body) {
        return test::WriteStandIn(dir, name, body);
    }
    // The spy is made before the trigger and its count is looked at before waiting, because wait()
    // answers true only for a signal that arrives after it is called. Answers false when the time
    // runs out.
    bool CompileAndWait(int ms = 20000) {
        QSignalSpy finished(build, &CBuildCommands::compileFinished);
        frame.action(cmd::kBuildRunLast)->trigger();
        return finished.count() > 0 || finished.wait(ms);
    }
    QStringList Log() const { return build->logDock()->Lines(); }
    bool Logged(const QString& part) const {
        for (const QString& line : Log())
            if (line.contains(part))
                return true;
        return false;
    }
    // The text colour of the first line containing part. With no such line the colour is invalid,
    // so a comparison with a real colour fails.
    QColor LineColour(const QString& part) const {
        const CCompileLogModel& model = build->logDock()->model();
        for (int row = 0; row < model.rowCount(); ++row) {
            const QModelIndex i = model.index(row);
            if (i.data().toString().contains(part))
                return i.data(Qt::ForegroundRole).value<QColor>();
        }
        return {};
    }
};

// How many pixels of the leak path's yellow a view shows.
int YellowPixels(CKELDOView* view) {
    // grab() renders the view at once, so the count shows the present state without waiting for a
    // paint event. Only pure yellow counts, not blended shades.
    const QImage image = view->grab().toImage();
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixel(x, y) == qRgb(255, 255, 0);
    return n;
}

} // namespace

class CompileTest : public QObject {
    Q_OBJECT
private slots:
    // Runs once, before the first frame is made. Test mode and the separate names keep settings
    // away from the user's own, and no splash window comes up over the tests.
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setOrganizationName("KELDO-test");
        QCoreApplication::setApplicationName("CompileTest");
        CSplashWindow::EnableSplash(false);
    }

    void dialogAddsCopiesRenamesAndDeletesProfiles() {
        CCompileDialog dialog(ProfileSet{{DefaultProfile()}, ""}, "Quake");
        // Taken in order: the first add gets "Fast", the second gets "Fast" again and is refused,
        // and the first rename gets "Full". The list is then empty, so the second rename counts as
        // cancelled. Copying takes no answer, as it makes up its own name.
        QStringList answers = {"Fast", "Fast", "Full"};
        dialog.SetNamePrompt([&](const QString&, const QString&) -> std::optional<QString> {
            if (answers.isEmpty())
                return std::nullopt;
            return answers.takeFirst();
        });
        auto* deleteButton = dialog.findChild<QPushButton*>("deleteProfile");
        QVERIFY(!deleteButton->isEnabled()); // the only profile stays

        dialog.findChild<QPushButton*>("addProfile")->click();
        QCOMPARE(ProfileNames(dialog.profiles()), (QStringList{"Quake", "Fast"}));
        QCOMPARE(dialog.profileList()->currentRow(), 1);
        // A duplicate name is refused with a message in the dialog itself, and the list stays at
        // two.
        dialog.findChild<QPushButton*>("addProfile")->click();
        QCOMPARE(dialog.problemLabel()->text(), QString("There is already a profile named \"Fast\"."));
        QCOMPARE(dialog.profiles().profiles.size(), size_t(2));

        // Copies the current profile, which is "Fast" since adding selected it. The success also
        // clears the earlier message.
        dialog.findChild<QPushButton*>("copyProfile")->click();
        QCOMPARE(ProfileNames(dialog.profiles()), (QStringList{"Quake", "Fast", "Fast (copy)"}));
        QVERIFY(dialog.problemLabel()->text().isEmpty());
        // Renames the copy, now the current profile.
        dialog.findChild<QPushButton*>("renameProfile")->click();
        QCOMPARE(ProfileNames(dialog.profiles()), (QStringList{"Quake", "Fast", "Full"}));
        dialog.findChild<QPushButton*>("renameProfile")->click(); // cancelled: nothing changes
        QCOMPARE(ProfileNames(dialog.profiles()), (QStringList{"Quake", "Fast", "Full"}));

        dialog.profileList()->setCurrentRow(0);
        deleteButton->click();
        QCOMPARE(ProfileNames(dialog.profiles()), (QStringList{"Fast", "Full"}));
        // Row 0 stays chosen but now holds "Fast", the profile that moved up.
        QCOMPARE(dialog.profileList()->currentRow(), 0);
    }

    void dialogEditsGoIntoTheChosenProfile() {
        CCompileDialog dialog(ProfileSet{{DefaultProfile()}, ""}, "Quake");
        QTableWidget* steps = dialog.stepTable();
        QCOMPARE(steps->rowCount(), 3);
        QCOMPARE(steps->item(1, CCompileDialog::kProgram)->text(), QString("light"));
        steps->item(1, CCompileDialog::kOn)->setCheckState(Qt::Unchecked);
        // The profiles file holds one "key = value" a line, so a line break put into a cell has to
        // become a blank, as checked below.
        steps->item(0, CCompileDialog::kArguments)->setText("-nopercent ${MAP}\n${BSP}");
        // The new step goes to the end, as row 3, with "${BSP}" already as its arguments: the test
        // sets just its program.
        dialog.findChild<QPushButton*>("addStep")->click();
        steps->item(3, CCompileDialog::kProgram)->setText("bspinfo");
        // The move acts on the current row. Row 3 changes places with row 2, so the order becomes
        // first step, light, bspinfo, vis.
        steps->setCurrentCell(3, CCompileDialog::kProgram);
        dialog.findChild<QPushButton*>("moveStepUp")->click();
        // Typed key by key, because QLineEdit does not emit textEdited for setText().
        QTest::keyClicks(dialog.outputFolderEdit(), "build");
        QTest::keyClicks(dialog.gameFolderEdit(), "/games/quake");
        dialog.gameBox()->setChecked(true);

        const CompileProfile& p = dialog.profiles().profiles[0];
        QCOMPARE(p.steps.size(), size_t(4));
        QCOMPARE(p.steps[0].arguments, std::string("-nopercent ${MAP} ${BSP}"));
        QVERIFY(!p.steps[1].enabled);
        QCOMPARE(p.steps[2].program, std::string("bspinfo"));
        QCOMPARE(p.steps[2].arguments, std::string("${BSP}"));
        QCOMPARE(p.steps[3].program, std::string("vis"));
        QCOMPARE(p.outputFolder, std::string("build"));
        QCOMPARE(p.gameFolder, std::string("/games/quake"));
        QVERIFY(p.runGame);

        steps->setCurrentCell(0, CCompileDialog::kProgram);
        dialog.findChild<QPushButton*>("removeStep")->click();
        QCOMPARE(dialog.profiles().profiles[0].steps.size(), size_t(3));
        // With the first step gone, light moves up to index 0.
        QCOMPARE(dialog.profiles().profiles[0].steps[0].program, std::string("light"));

        QSignalSpy finished(&dialog, &QDialog::finished);
        dialog.findChild<QPushButton*>("compileButton")->click();
        // finished carries the dialog's result code, which tells Compile from a plain close.
        // value() gives an empty entry instead of failing when no signal came.
        QCOMPARE(finished.value(0).value(0).toInt(), int(CCompileDialog::CompileChosen));
    }

    void buildRunsTheStepsShowsTheLogAndDrawsTheLeak() {
        BuildScene s;
        QVERIFY(s.level);
        QCOMPARE(s.frame.action(cmd::kBuildRunLast)->shortcut(), QKeySequence("F9"));
        // Prints its first argument in brackets, writes four points to a .pts file named after the
        // map, and writes the second argument as the compiled file. The brackets show whether a
        // path with a blank and a quote arrived as one argument.
        const std::string qbsp =
            s.StandIn("qbsp", "echo \"map [$1]\"; echo '*** WARNING 06: no deathmatch starts';"
                              "printf '0 0 0\\n640 0 0\\n1280 0 0\\n1280 640 0\\n' > \"${1%.map}.pts\";"
                              "printf BSP > \"$2\"");
        // The script ends with the status of echo, 0, so the run still succeeds although this line
        // goes to the error output.
        const std::string light = s.StandIn("light", "echo 'ERROR: light stand-in complains' >&2");
        s.UseSteps({{qbsp, "${MAP} ${BSP}", "", true}, {light, "${BSP}", "", true}});
        QVERIFY(s.CompileAndWait());
        const CompileRun* run = s.build->run();
        QCOMPARE(int(run->state()), int(RunState::Succeeded));
        const std::string map = s.dir.File("my 'level'.map");
        QVERIFY(s.Logged(QString::fromStdString("map [" + map + "]")));
        QVERIFY(s.Logged("Step 2 of 2: light"));
        QCOMPARE(s.LineColour("WARNING 06"), QColor(170, 110, 0));
        QCOMPARE(s.LineColour("ERROR: light"), QColor(200, 0, 0));
        QVERIFY(s.Logged("The map leaks: "));
        QVERIFY(s.build->logDock()->isVisible());
        QVERIFY(s.build->logDock()->statusLabel()->text().startsWith("The map leaks."));

        // The path, in the editor's axes, in the level's views; Next walks the cameras along it.
        const LeakPath& leak = s.level->doc().leakPath;
        // Four points give three corners: (640, 0, 0) lies on the straight line from (0, 0, 0) to
        // (1280, 0, 0) and is dropped.
        QCOMPARE(leak.corners.size(), size_t(3));
        // The file's y and z change places in the editor, where y is up: (1280, 640, 0) becomes
        // (1280, 0, 640).
        QCOMPARE(leak.corners[2], (Vector3{1280, 0, 640}));
        CKELDOView* view = s.frame.viewsOf(s.level).value(0);
        QVERIFY(view);
        // The path lies flat at y = 0, so the top view shows its full length.
        view->SetViewType(cmd::kViewTop);
        QVERIFY(YellowPixels(view) > 50);
        QVERIFY(s.frame.action(cmd::kBuildShowLeak)->isChecked());
        // The command is a toggle. The path is on after the leaking compile, so this hides it.
        s.frame.OnCommand(cmd::kBuildShowLeak);
        QCOMPARE(YellowPixels(view), 0);
        s.frame.OnCommand(cmd::kBuildNextLeakPoint);
        s.frame.OnCommand(cmd::kBuildNextLeakPoint);
        // The first Next lands on corner 0 and the second on corner 1, so a fresh path starts out
        // before its first corner.
        QCOMPARE(leak.current, 1);
        QVERIFY(leak.visible); // walking the path shows it again
        QCOMPARE(view->state().renderer.eye, (Vector3{1280, 0, 0}));
        s.frame.OnCommand(cmd::kBuildPreviousLeakPoint);
        QCOMPARE(view->state().renderer.eye, (Vector3{0, 0, 0}));

        // A compile that no longer leaks takes the path away.
        s.StandIn("qbsp", "printf BSP > \"$2\"");
        // The profile still names the same script path, so it runs the new body, which writes no
        // points. Those of the earlier run must not count for this one.
        QVERIFY(s.CompileAndWait());
        QVERIFY(s.level->doc().leakPath.Empty());
        QCOMPARE(YellowPixels(view), 0);
    }

    // Two kinds of failure: a step that runs and fails is reported in the dock, while a profile
    // that cannot be planned is refused with a message before anything starts.
    void aFailingOrUnplannableProfileSaysWhy() {
        BuildScene s;
        s.UseSteps(
            {{s.StandIn("qbsp", "exit 4"), "", "", true}, {s.StandIn("vis", "echo vis"), "", "", true}});
        QVERIFY(s.CompileAndWait());
        QCOMPARE(s.build->logDock()->statusLabel()->text(), QString("Step 1 (qbsp) failed: exit status 4"));
        // A failed step ends the run, so vis never starts.
        QVERIFY(!s.Logged("Step 2 of 2"));

        s.UseSteps({{s.dir.File("missing/qbsp"), "${NOPE}", "", true}});
        s.frame.OnCommand(cmd::kBuildRunLast);
        // The refusal comes before the command returns, so there is no signal to wait for. Both
        // problems, the missing program and the unknown variable, are named in the one message.
        QCOMPARE(s.prompts->messages.size(), size_t(1));
        const QString message = QString::fromStdString(s.prompts->messages[0]);
        QVERIFY(message.startsWith("The profile \"Test\" cannot run:"));
        QVERIFY(message.contains(QString::fromStdString("program not found: " + s.dir.File("missing/qbsp"))));
        QVERIFY(message.contains("unknown variable ${NOPE}"));
        QVERIFY(!s.build->Running());
    }

    void aDamagedProfilesFileIsReadAsFarAsItGoesAndKept() {
        BuildScene s;
        // The first three lines, the last profile used, its section and its step, are enough to
        // compile. The fourth has no "=" and is the one reported.
        const std::string text = "last = Test\n[Test]\nstep = " + s.StandIn("qbsp", "echo compiled") +
                                 "\nsomething from a newer editor\n";
        const std::string path = s.build->profilesPath();
        // No profile has been saved in this scene, so the folder is made before the file is
        // written directly.
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        QVERIFY(WriteFileAtomically(path, text, nullptr));
        QVERIFY(s.CompileAndWait());
        QCOMPARE(int(s.build->run()->state()), int(RunState::Succeeded));
        QVERIFY(s.Logged(
            QString::fromStdString("Compile profiles: " + path + ": line 4: expected \"key = value\"")));
        QVERIFY(s.Logged(QString::fromStdString("kept as " + path + ".bad")));
        // The copy holds the whole original text, while the profiles file itself no longer has the
        // unreadable line.
        QCOMPARE(ReadWholeFile(path + ".bad", nullptr).value_or(""), text);
        QVERIFY(ReadWholeFile(path, nullptr).value_or("").find("newer editor") == std::string::npos);
    }

    void cancelEndsASleepingStepAndTheEditorKeepsGoing() {
        BuildScene s;
        // The sleep is far longer than the one second allowed below, so a timely end can come only
        // from the cancel.
        s.UseSteps({{s.StandIn("qbsp", "echo started; sleep 30"), "", "", true},
                    {s.StandIn("vis", "echo vis"), "", "", true}});
        QSignalSpy finished(s.build, &CBuildCommands::compileFinished);
        s.frame.OnCommand(cmd::kBuildRunLast);
        QVERIFY(s.build->Running());
        QTRY_VERIFY_WITH_TIMEOUT(s.Logged("started"), 10000); // output while the step runs
        QVERIFY(s.build->logDock()->statusLabel()->text().startsWith("Step 1 of 2: qbsp"));
        // While a step runs, Cancel is available and a second compile is not.
        QVERIFY(s.frame.action(cmd::kBuildCancel)->isEnabled());
        QVERIFY(!s.frame.action(cmd::kBuildRunLast)->isEnabled());
        QElapsedTimer clock;
        clock.start();
        s.build->logDock()->cancelButton()->click();
        QVERIFY(finished.count() > 0 || finished.wait(1000));
        QVERIFY(clock.elapsed() < 1000);
        QCOMPARE(int(s.build->run()->state()), int(RunState::Cancelled));
        QCOMPARE(s.build->logDock()->statusLabel()->text(), QString("Cancelled"));
        // Covers both the output of vis and the line that would announce its step.
        QVERIFY(!s.Logged("vis"));
    }

    void theLogKeepsTheLastLinesOfEndlessOutput() {
        BuildScene s;
        // One number a line, more lines than the log keeps.
        s.UseSteps({{s.StandIn("chatty", "seq 1 150000"), "", "", true}});
        QVERIFY(s.CompileAndWait(60000));
        const QStringList lines = s.Log();
        QCOMPARE(lines.size(), CCompileLogDock::kMaxLines);
        QVERIFY(lines.contains("150000"));
        // contains() compares whole entries, so "1" does not match "150000". The oldest lines went
        // and the newest stayed.
        QVERIFY(!lines.contains("1"));
        // Lines are copied as text: the chosen ones, or all.
        CCompileLogDock* dock = s.build->logDock();
        // With nothing selected, the text is the whole log.
        QCOMPARE(dock->SelectedText(), lines.join('\n'));
        const CCompileLogModel& model = dock->model();
        // Selected last line first, yet the text must come out in the order of the log.
        for (const char* line : {"150000", "149999"})
            dock->log()->selectionModel()->select(model.index(static_cast<int>(lines.indexOf(line))),
                                                  QItemSelectionModel::Select);
        QCOMPARE(dock->SelectedText(), QString("149999\n150000"));
    }

    // Compiling needs a saved level, so a new one brings up Save As first. Cancelling that gives
    // one message and no run.
    void aLevelNeverSavedIsSavedFirst() {
        BuildScene s;
        s.UseSteps({{s.StandIn("qbsp", "exit 0"), "", "", true}});
        s.frame.NewLevel();
        s.prompts->saveFiles.push_back(std::nullopt); // the Save As is cancelled
        s.frame.OnCommand(cmd::kBuildRunLast);
        QCOMPARE(s.prompts->messages.size(), size_t(1));
        QVERIFY(
            QString::fromStdString(s.prompts->messages[0]).startsWith("Save the level before compiling it"));
        // No compile was started in this scene, so there is no run to answer.
        QVERIFY(!s.build->run());
    }

    void aPointFileIsLoadedByHandOrRefused() {
        BuildScene s;
        const std::string good = s.dir.File("good.pts"), bad = s.dir.File("bad.pts");
        QVERIFY(WriteFileAtomically(good, "0 0 0\n10 20 30\n", nullptr));
        QVERIFY(WriteFileAtomically(bad, "0 0 0\nnot numbers\n", nullptr));
        // Answers are used in order: the first load gets the bad file, the second the good one.
        s.prompts->openFiles = {bad, good};
        s.frame.OnCommand(cmd::kBuildLoadPointFile);
        QCOMPARE(s.prompts->messages.size(), size_t(1));
        QCOMPARE(s.prompts->messages[0],
                 "Cannot load the point file " + bad + ": line 2: expected three numbers \"x y z\"");
        // The bad file's first point was readable, but nothing of it is kept.
        QVERIFY(s.level->doc().leakPath.Empty());
        QVERIFY(!s.frame.action(cmd::kBuildNextLeakPoint)->isEnabled());
        s.frame.OnCommand(cmd::kBuildLoadPointFile);
        // The point 10 20 30 becomes (10, 30, 20), with y and z exchanged as for a compiler's own
        // point file.
        QCOMPARE(s.level->doc().leakPath.corners, (std::vector<Vector3>{{0, 0, 0}, {10, 30, 20}}));
        QVERIFY(s.frame.action(cmd::kBuildNextLeakPoint)->isEnabled());
    }
};

// Makes the application object and runs the private slots as tests. The class is declared in a
// .cpp file, so its moc output has to be included below.
QTEST_MAIN(CompileTest)
#include "CompileTest.moc"
