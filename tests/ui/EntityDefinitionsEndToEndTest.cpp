// SPDX-License-Identifier: GPL-2.0-or-later
// A mapper sets a mod's definition file, makes a func_door from a brush and ticks two of its
// spawnflags; the number is in the saved level and in the exported map.

#include "app/KeldoApp.h"
#include "app/Level.h"
#include "app/MainFrame.h"
#include "document/CommandIds.h"
#include "document/Document.h"
#include "entities/ui/EntityEditorWidget.h"
#include "exchange/MapFile.h"
#include "platform/Files.h"
#include "support/TestSupport.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "MainFrameTestSupport.h"
#include "UiTestSupport.h"

using namespace keldo;
using test::Child;
using test::ClickButton;
using test::InNextModal;
using test::SendMouse;
using test::WindowTitled;

namespace {

// Plays a whole session through the real application: a saved empty level is opened, a definition
// file set, a brush placed and selected, and an entity made from it in the editor. Each step needs
// the one before, since func_door is picked from the solid classes and those take the selected
// brushes. Dialog scripts are queued before the action that opens the dialog, as that action does
// not return until the dialog closes. The result is then read back three ways: from the document,
// from the saved file's text, and from a map exported out of the reopened level. The helper here
// picks a list row by a click and a double click at its centre, after checking that exactly one
// row matches.
void DoubleClickRow(QListWidget* list, const QString& text) {
    const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
    QCOMPARE(found.size(), 1);
    const QRect r = list->visualItemRect(found[0]);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, r.center());
}

} // namespace

class EntityDefinitionsEndToEndTest : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the test and gives it test locations and names of its own, so that settings
    // are kept apart from those of the real program.
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setOrganizationName("KELDO-test");
        QCoreApplication::setApplicationName("EntityDefinitionsEndToEndTest");
    }

    void doorFromABrushWithTwoSpawnflags() {
        QTemporaryDir dir;
        const QString path = dir.filePath("door.kld");
        {
            // Saved only to give the application a level file to open from its arguments; the
            // document itself is gone before the application starts.
            CKELDODoc empty;
            std::string error;
            QVERIFY2(empty.SaveFile(path.toStdString(), &error), error.c_str());
        }
        CKELDOApp app;
        QVERIFY(app.InitInstance({"--no-splash", path}));
        CMainFrame* frame = app.mainFrame();
        QVERIFY(QTest::qWaitForWindowExposed(frame));
        CLevel* level = frame->activeLevel();
        QVERIFY(level);

        // File > Map Settings...: the mod's definition file for every level.
        const QString fgd = QString::fromStdString((test::FgdFixtureDir() / "keldo_mod.fgd").string());
        // The path is captured by value, so the script does not depend on the local variable when
        // it runs later.
        InNextModal([fgd](QWidget* settings) {
            Child<QLineEdit>(settings, "definitionsPath")->setText(fgd);
            Child<QPushButton>(settings, "ok")->click();
        });
        frame->action(cmd::kMapSettings)->trigger();
        QCOMPARE(level->doc().Definitions().source, fgd.toStdString());

        // The scratch box placed, then picked with a drag box in the top view.
        ClickButton(frame, cmd::kAddBrush);
        QCOMPARE(level->doc().CountBrushes(), 1);
        // Opens the views the test needs: the top view is then found by its title and made active
        // before the mode is chosen.
        frame->action(cmd::kFourViews)->trigger();
        QMdiSubWindow* top = WindowTitled(frame, "-Top View-");
        QVERIFY(top);
        frame->mdiArea()->setActiveSubWindow(top);
        ClickButton(frame, cmd::kModeSelectBox);
        QWidget* view = top->widget();
        const QPoint centre(view->width() / 2, view->height() / 2);
        // Press, move and release span 120 by 120 pixels around the middle of the view. As in Qt's
        // own events, the move names no button but reports the left one as held, and the release
        // names it but no longer reports it held.
        SendMouse(view, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, centre - QPoint(60, 60));
        SendMouse(view, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, centre + QPoint(60, 60));
        SendMouse(view, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, centre + QPoint(60, 60));
        QVERIFY(level->doc().LastBrush()->IsSelected());

        // Entities > Entity Editor...: New Entity, func_door among the solid classes, two flags.
        InNextModal([](QWidget* modal) {
            auto* editor = qobject_cast<CEntityEditorWidget*>(modal);
            QVERIFY(editor);
            // The chooser opens inside the New Entity click, so its script is queued from within
            // the editor's script, before that click.
            InNextModal([](QWidget* chooser) {
                auto* classes = qobject_cast<CClassnameDialogWidget*>(chooser);
                QVERIFY(classes);
                DoubleClickRow(classes->solidList(), "func_door");
            });
            Child<QPushButton>(editor, "newEntity")->click();
            // The list has a row for worldspawn too, though doc.entities is found below to hold
            // the door alone.
            QCOMPARE(test::Rows(editor->entityList()), QStringList({"func_door", "worldspawn"}));
            Child<QCheckBox>(editor, "flag8")->click();  // "Gold key"
            Child<QCheckBox>(editor, "flag32")->click(); // "Toggle"
            // The boxes add up to one number: 8 + 32 = 40.
            QCOMPARE(test::Rows(editor->pairList()),
                     QStringList({"\"classname\" \"func_door\"", "\"spawnflags\" \"40\""}));
            Child<QPushButton>(editor, "close")->click();
        });
        frame->action(cmd::kEntityEditor)->trigger();
        CKELDODoc& doc = level->doc();
        QCOMPARE(doc.entities.size(), size_t(1));
        // A brush refers to its entity by index in doc.entities, so 0 is the door.
        QCOMPARE(doc.LastBrush()->entity, 0);
        QVERIFY(doc.LastBrush()->IsEntityBrush());

        // File > Save, then the saved level and its map export.
        frame->action(cmd::kFileSave)->trigger();
        QVERIFY(!level->IsModified());
        // A file that can't be read becomes an empty string, and the search below then fails.
        const std::string saved = ReadWholeFile(path.toStdString(), nullptr).value_or("");
        QVERIFY(saved.find("K classname\r\nV func_door\r\nK spawnflags\r\nV 40\r\n") != std::string::npos);
        std::string error;
        auto reopened = CLevel::OpenDocument(path.toStdString(), &error);
        QVERIFY2(reopened, error.c_str());
        const QString map = dir.filePath("door.map");
        // Exports the reopened document, not the one in memory, so the spawnflags must have
        // survived the level file first.
        QVERIFY2(ExportMap(*reopened, map.toStdString(), &error), error.c_str());
        const std::string exported = ReadWholeFile(map.toStdString(), nullptr).value_or("");
        // The opening brace right after the pairs starts the entity's first brush. The map has
        // plain newlines where the level file has CR LF.
        const size_t door = exported.find("\"classname\"\t\"func_door\"\n\"spawnflags\"\t\"40\"\n{\n");
        QVERIFY2(door != std::string::npos, exported.c_str());
        // The search starts at the door, so the texture name on an earlier brush would not count.
        QVERIFY(exported.find("tech05_1", door) != std::string::npos); // with its brush
    }
};

QTEST_MAIN(EntityDefinitionsEndToEndTest)
#include "EntityDefinitionsEndToEndTest.moc"
