// SPDX-License-Identifier: GPL-2.0-or-later
// Autosave and recovery: a child editor killed after an autosave, the answers to the offer,
// a failing autosave, and the clean ends that leave nothing behind.

#include "app/Autosave.h"
#include "app/CommandTable.h"
#include "app/KeldoApp.h"
#include "app/Level.h"
#include "app/MainFrame.h"
#include "app/RecoveryStore.h"
#include "app/SplashWindow.h"
#include "document/CommandIds.h"
#include "document/Document.h"
#include "platform/Files.h"
#include "platform/LongCommand.h"
#include "support/Fakes.h"

#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QtTest>

#include <chrono>
#include <cstdio>
#include <cstring>

using namespace keldo;
using namespace std::chrono_literals;

namespace {

constexpr const char* kChildFlag = "--recovery-child";

// A saved level with one placed brush at path.
bool WriteLevel(const QString& path) {
    CKELDODoc doc;
    doc.OnAddBrush();
    std::string error;
    return doc.SaveFile(path.toStdString(), &error);
}

// The child editor: opens the level, adds a brush to it, autosaves quickly, says so on its
// standard output and goes on running until it is killed.
int RunChild(int argc, char** argv) {
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName("RecoveryTest");
    CSplashWindow::EnableSplash(false);
    if (argc < 4)
        return 2;
    CMainFrame frame;
    frame.SetRecoveryFolder(QString::fromLocal8Bit(argv[2]));
    CLevel* level = frame.OpenLevel(QString::fromLocal8Bit(argv[3]));
    if (!level)
        return 1;
    level->OnCommand(cmd::kAddBrush);
    QObject::connect(&frame.autosave(), &CAutosave::written, [](const QString&) {
        std::puts("autosaved");
        std::fflush(stdout);
    });
    frame.autosave().SetInterval(50ms);
    return app.exec();
}

// A level left by an editor that is gone: a session folder with its files and no live lock.
QString LeaveOrphan(const QString& root, const QString& title, const QString& originalPath) {
    const QString folder = root + "/4242-1";
    QDir().mkpath(folder);
    CKELDODoc doc;
    doc.OnAddBrush();
    doc.OnAddBrush();
    const QString file = folder + "/" + (title.endsWith(".kld") ? title : title + ".kld");
    std::string error;
    WriteFileAtomically((file + ".info").toStdString(), (title + "\n" + originalPath + "\n").toStdString(),
                        &error);
    WriteFileAtomically(file.toStdString(), doc.SaveText(), &error);
    return file;
}

QStringList SessionFolders(const QString& root) {
    return QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
}

} // namespace

class RecoveryTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        CSplashWindow::EnableSplash(false);
    }

    void aKilledEditorsLevelIsOfferedAndRecovered() {
        QTemporaryDir dir;
        const QString root = dir.filePath("recovery");
        const QString path = dir.filePath("LEVEL.kld");
        QVERIFY(WriteLevel(path));

        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {kChildFlag, root, path});
        QVERIFY(child.waitForStarted());
        QByteArray said;
        while (!said.contains("autosaved") && child.waitForReadyRead(30000))
            said += child.readAllStandardOutput();
        QVERIFY2(said.contains("autosaved"), child.readAllStandardError().constData());
        {
            RecoveryStore running(root);
            QVERIFY(running.FindOrphans().empty()); // the child is alive: its level is not offered
        }
        child.kill(); // no clean end: the recovery file stays
        QVERIFY(child.waitForFinished());
        QCOMPARE(SessionFolders(root).size(), 1);

        CMainFrame frame;
        frame.SetRecoveryFolder(root);
        QStringList asked;
        frame.SetRecoveryQuestion([&](const QString& q) {
            asked << q;
            return int(QMessageBox::Yes);
        });
        frame.OfferRecovery();
        QCOMPARE(asked.size(), 1);
        QVERIFY2(QRegularExpression("^Recover LEVEL\\.kld from \\d\\d:\\d\\d\\?$").match(asked[0]).hasMatch(),
                 qPrintable(asked[0]));
        const QList<CLevel*> levels = frame.findChildren<CLevel*>();
        QCOMPARE(levels.size(), 1);
        CLevel* level = levels[0];
        QCOMPARE(level->doc().CountBrushes(), 2); // the brush the child added and never saved
        QVERIFY(level->IsModified());
        QCOMPARE(QString::fromStdString(level->path()), path);
        QCOMPARE(level->Title(), QString("LEVEL.kld"));
        // The level's own file is untouched, and the copy now belongs to this editor.
        QCOMPARE(CKELDODoc::Open(path.toStdString())->CountBrushes(), 1);
        QCOMPARE(SessionFolders(root).size(), 1);
        QVERIFY(frame.recovery().Has(level));
        // Undoing cannot reach a state the level's file holds.
        level->OnCommand(cmd::kPlaceLight);
        level->OnCommand(cmd::kUndo);
        QVERIFY(level->IsModified());
    }

    void theAnswerDecidesWhatBecomesOfTheCopy() {
        QTemporaryDir dir;
        const QString root = dir.filePath("recovery");
        const QString file = LeaveOrphan(root, "KELDO1", "");
        struct Case {
            int answer;
            bool opened;
            bool kept;
        };
        const Case cases[] = {
            {QMessageBox::Cancel, false, true}, // asked again at the next start
            {QMessageBox::No, false, false},
        };
        for (const Case& c : cases) {
            CMainFrame frame;
            frame.SetRecoveryFolder(root);
            int asked = 0;
            frame.SetRecoveryQuestion([&](const QString& q) {
                ++asked;
                [&] { QCOMPARE(q.left(19), QString("Recover KELDO1 from")); }();
                return c.answer;
            });
            frame.OfferRecovery();
            QCOMPARE(asked, 1);
            QCOMPARE(!frame.findChildren<CLevel*>().isEmpty(), c.opened);
            QCOMPARE(QFile::exists(file), c.kept);
        }
        // Declined: nothing of it is left, and the next start asks nothing.
        QVERIFY(SessionFolders(root).isEmpty());
        CMainFrame frame;
        frame.SetRecoveryFolder(root);
        frame.SetRecoveryQuestion([](const QString&) -> int { qFatal("asked"); });
        frame.OfferRecovery();
    }

    // At start-up the recovered copy of the file named on the command line is that file's level,
    // and a recovered level stands in for the new one a start without a file makes.
    void theRecoveredCopyIsTheLevelTheStartOpens() {
        QTemporaryDir dir;
        const QString root = dir.filePath("recovery");
        const QString path = dir.filePath("LEVEL.kld");
        QVERIFY(WriteLevel(path));
        for (const QStringList& arguments : {QStringList{"--no-splash", path}, QStringList{"--no-splash"}}) {
            LeaveOrphan(root, "LEVEL.kld", path);
            CKELDOApp app;
            app.SetRecoveryFolder(root);
            app.SetRecoveryQuestion([](const QString&) { return int(QMessageBox::Yes); });
            QVERIFY(app.InitInstance(arguments));
            const QList<CLevel*> levels = app.mainFrame()->findChildren<CLevel*>();
            QCOMPARE(levels.size(), 1);
            QCOMPARE(levels[0]->doc().CountBrushes(), 2);
            QVERIFY(levels[0]->IsModified());
            QCOMPARE(QString::fromStdString(levels[0]->path()), path);
        }
    }

    void aFailingAutosaveIsReportedOnceAndEditingGoesOn() {
        QTemporaryDir dir;
        QFile blocker(dir.filePath("not-a-folder"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        CMainFrame frame;
        frame.SetRecoveryFolder(dir.filePath("not-a-folder/recovery"));
        frame.show();
        CLevel* level = frame.NewLevel();
        QSignalSpy messages(frame.statusBar(), &QStatusBar::messageChanged);
        for (int i = 0; i < 3; ++i) {
            level->OnCommand(cmd::kAddBrush);
            frame.autosave().WriteAll();
        }
        QStringList shown;
        for (const QList<QVariant>& m : messages)
            if (!m.value(0).toString().isEmpty())
                shown << m.value(0).toString();
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown[0].startsWith("Autosave failed: "), qPrintable(shown[0]));
        QCOMPARE(level->doc().CountBrushes(), 3);
        QVERIFY(level->IsModified());
    }

    void aRebuildServingTheWindowDefersTheAutosave() {
        QTemporaryDir dir;
        CMainFrame frame;
        frame.SetRecoveryFolder(dir.filePath("recovery"));
        CLevel* level = frame.NewLevel();
        level->OnCommand(cmd::kAddBrush);
        {
            const LongCommandScope rebuilding;
            frame.autosave().WriteAll();
            QVERIFY(!frame.recovery().Has(level));
        }
        QTRY_VERIFY(frame.recovery().Has(level));
    }

    void cleanEndsLeaveNoRecoveryFiles() {
        QTemporaryDir dir;
        const QString root = dir.filePath("recovery");
        const QString path = dir.filePath("LEVEL.kld");
        QVERIFY(WriteLevel(path));
        {
            CMainFrame frame;
            frame.SetRecoveryFolder(root);
            frame.SetSaveQuestion([](const QString&) { return int(QMessageBox::No); });
            auto prompts = std::make_unique<test::ScriptedPrompts>();
            frame.SetPrompts(std::move(prompts));
            CLevel* saved = frame.OpenLevel(path);
            CLevel* closed = frame.NewLevel();
            CLevel* kept = frame.NewLevel();
            for (CLevel* l : {saved, closed, kept})
                l->OnCommand(cmd::kAddBrush);
            frame.autosave().WriteAll();
            const QString savedFile = frame.recovery().FileOf(saved);
            const QString closedFile = frame.recovery().FileOf(closed);
            QVERIFY(QFile::exists(savedFile) && QFile::exists(closedFile) && frame.recovery().Has(kept));
            QCOMPARE(QFileInfo(savedFile).fileName(), QString("LEVEL.kld"));

            // Saved: the level's own file holds it.
            frame.mdiArea()->setActiveSubWindow(frame.framesOf(saved).first());
            frame.OnCommand(cmd::kFileSave);
            QVERIFY(!QFile::exists(savedFile));
            // Closed without saving: nothing to recover.
            frame.mdiArea()->setActiveSubWindow(frame.framesOf(closed).first());
            frame.OnCommand(cmd::kFileClose);
            QTRY_VERIFY(!QFile::exists(closedFile));
            QVERIFY(frame.recovery().Has(kept));
        }
        // The editor ended: its folder went with it.
        QVERIFY(SessionFolders(root).isEmpty());
    }
};

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], kChildFlag) == 0)
        return RunChild(argc, argv);
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName("RecoveryTest");
    RecoveryTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "RecoveryTest.moc"
