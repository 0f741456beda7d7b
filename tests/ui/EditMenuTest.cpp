// SPDX-License-Identifier: GPL-2.0-or-later
// The Edit menu's Undo and Redo, named after their steps and reached by every key, and the
// Preferences the autosave and the backups follow.

#include "app/Autosave.h"
#include "app/CommandTable.h"
#include "app/EditorSettings.h"
#include "app/Level.h"
#include "app/MainFrame.h"
#include "app/PreferencesDialog.h"
#include "app/SplashWindow.h"
#include "document/CommandIds.h"
#include "document/Document.h"
#include "settings/GlobalSettings.h"

#include "UiTestSupport.h"

#include <QAction>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QSettings>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace keldo;

// Drives a real CMainFrame with commands, key clicks and the modal Preferences dialog, then checks
// what the document, the live settings and the settings store hold. initTestCase runs once before
// the tests, so the application name is in place before a QSettings is built from it. Globals() is
// shared by the whole process, so the test that changes it keeps a copy and puts it back, in
// memory and in the store. The last test needs no window: it loads settings from an ini file in a
// temporary folder.
class EditMenuTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setApplicationName("EditMenuTest");
        CSplashWindow::EnableSplash(false);
    }

    void undoAndRedoAreNamedAfterTheirStepsAndReachedByEveryKey() {
        QTemporaryDir dir;
        CMainFrame frame;
        frame.SetRecoveryFolder(dir.filePath("recovery"));
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        CLevel* level = frame.NewLevel();
        QAction* undo = frame.action(cmd::kUndo);
        QAction* redo = frame.action(cmd::kRedo);
        // Refreshed by hand before reading the actions: with no step taken yet, Undo has its bare
        // name and both are disabled.
        frame.UpdateCommandStates();
        QCOMPARE(undo->text(), QString("&Undo"));
        QVERIFY(!undo->isEnabled());
        QVERIFY(!redo->isEnabled());

        // The step gives the level its one brush, and the checks that follow read the actions
        // without another UpdateCommandStates.
        frame.OnCommand(cmd::kSubtractBrush);
        QCOMPARE(undo->text(), QString("&Undo Subtract Brush"));
        QVERIFY(undo->isEnabled());
        QCOMPARE(redo->text(), QString("&Redo"));
        QVERIFY(!redo->isEnabled());
        QCOMPARE(undo->shortcut(), QKeySequence("Ctrl+Z"));
        QCOMPARE(redo->shortcut(), QKeySequence("Ctrl+Y"));

        // One key press, with the brush count the level must have right after it.
        struct Key {
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
            int brushes;
        };
        // The rows build on each other, so their order matters: from one brush, an undo gives 0
        // and the redo after it 1, three times over. The last row leaves 1, so there is still a
        // step for the Undo command below.
        const Key keys[] = {
            {Qt::Key_Z, Qt::ControlModifier, 0},     {Qt::Key_Y, Qt::ControlModifier, 1},
            {Qt::Key_Backspace, Qt::AltModifier, 0}, {Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, 1},
            {Qt::Key_Z, Qt::ControlModifier, 0},     {Qt::Key_Z, Qt::AltModifier, 1},
        };
        for (const Key& k : keys) {
            QTest::keyClick(&frame, k.key, k.modifiers);
            QCOMPARE(level->doc().CountBrushes(), k.brushes);
        }
        frame.OnCommand(cmd::kUndo);
        frame.UpdateCommandStates();
        QCOMPARE(redo->text(), QString("&Redo Subtract Brush"));
        QVERIFY(!undo->isEnabled());
        QVERIFY(!level->IsModified()); // back where the new level started
    }

    void preferencesSetTheAutosaveAndTheBackups() {
        const GlobalSettings saved = Globals();
        QTemporaryDir dir;
        CMainFrame frame;
        frame.SetRecoveryFolder(dir.filePath("recovery"));
        QVERIFY(frame.autosave().active()); // every 5 minutes unless told otherwise

        // Queued before the command is sent, because a modal dialog holds the call until it
        // closes; the script itself has to press Ok.
        test::InNextModal([](QWidget* modal) {
            auto* minutes = test::Child<QSpinBox>(modal, "autosaveMinutes");
            QCOMPARE(minutes->value(), 5);
            QCOMPARE(minutes->maximum(), kMaxAutosaveMinutes);
            // Zero minutes means no autosave, which the active() check below confirms.
            minutes->setValue(0);
            test::Child<QCheckBox>(modal, "keepBackups")->setChecked(false);
            test::Child<QDialogButtonBox>(modal, "buttons")->button(QDialogButtonBox::Ok)->click();
        });
        frame.OnCommand(cmd::kFilePreferences);
        QCOMPARE(Globals().autosaveMinutes, 0);
        QVERIFY(!Globals().keepBackups);
        QVERIFY(!frame.autosave().active());
        // Kept for the next start.
        QSettings store;
        // A fresh object, so the values checked come from the store and not from Globals().
        GlobalSettings next;
        LoadEditorSettings(next, store);
        QCOMPARE(next.autosaveMinutes, 0);
        QVERIFY(!next.keepBackups);

        // Both copies go back: the live one for the tests that follow, the stored one for later
        // starts.
        Globals() = saved;
        StoreEditorSettings(saved, store);
    }

    void settingsOutOfRangeReadAsTheNearestAllowed() {
        QTemporaryDir dir;
        QSettings store(dir.filePath("keldo.ini"), QSettings::IniFormat);
        store.setValue("Autosave/Minutes", 99999);
        // One object goes through all three loads, so each starts from the values the load before
        // left in it.
        GlobalSettings settings;
        LoadEditorSettings(settings, store);
        QCOMPARE(settings.autosaveMinutes, kMaxAutosaveMinutes);
        store.setValue("Autosave/Minutes", -3);
        LoadEditorSettings(settings, store);
        QCOMPARE(settings.autosaveMinutes, 0);
        store.setValue("Autosave/Minutes", "often");
        LoadEditorSettings(settings, store);
        QCOMPARE(settings.autosaveMinutes, 0); // unreadable: kept
        QVERIFY(settings.keepBackups);
    }
};

QTEST_MAIN(EditMenuTest)
#include "EditMenuTest.moc"
