// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/MainFrame.h"
#include "app/ChildFrame.h"
#include "app/CommandTable.h"
#include "app/KeldoApp.h"
#include "app/Level.h"
#include "app/SplashWindow.h"
#include "document/CommandIds.h"
#include "document/Document.h"
#include "document/ViewLayout.h"
#include "platform/Files.h"
#include "settings/GlobalSettings.h"
#include "support/Fakes.h"
#include "support/HostileFiles.h"
#include "textures/ui/TextureView.h"
#include "views/ui/KeldoView.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>
#include <algorithm>

using namespace keldo;

namespace {

// Runs the main window, and in some tests the whole application object, through real commands,
// keys, drops and files, then checks windows, titles, menus and the level behind them. Commands go
// through OnCommand or a QAction and act on the active subwindow, so many tests activate a window
// before issuing one. Message boxes, file dialogs and the save question are replaced by scripted
// answers, which must be installed before the step that would ask. Checks on work finished by the
// event loop, such as window deletion or placement, use the QTRY macros. The global settings
// outlive each frame and are shared by all tests.
QStringList Titles(const QList<QMdiSubWindow*>& windows) {
    QStringList titles;
    for (QMdiSubWindow* w : windows)
        titles << w->windowTitle();
    return titles;
}

// A saved new level (the default box, nothing placed) at path.
bool WriteLevel(const QString& path) {
    CKELDODoc doc;
    std::string error;
    return doc.SaveFile(path.toStdString(), &error);
}

} // namespace

// Every slot builds its own frame or application, but Globals(), the stored settings and the
// splash flag carry over from one slot to the next. A slot that changes the one-view preference,
// the camera speed or the splash flag therefore sets it back at its end.
class MainFrameTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        // QSettings derives its default location from these two names, so they are set before the
        // first frame exists; the recent files and camera speed stored by these tests then stay
        // apart from those of the editor itself.
        QCoreApplication::setOrganizationName("KELDO-test");
        QCoreApplication::setApplicationName("MainFrameTest");
        // These tests follow one window per level; the four views have their own test.
        Globals().openInOneView = true;
        // A visible splash swallows the first key or click, which would upset the input tests. The
        // splash test turns it on for itself and off again.
        CSplashWindow::EnableSplash(false);
    }

    void startsWithOneNewLevelWindow() {
        CKELDOApp app;
        QVERIFY(app.InitInstance({"--no-splash"}));
        CMainFrame* frame = app.mainFrame();
        QVERIFY(QTest::qWaitForWindowExposed(frame));
        QCOMPARE(frame->windowTitle(), QString("KELDO - KELDO1"));
        // A level window's title is the view type between dashes, then the level's name. The main
        // caption shows just the name.
        QCOMPARE(Titles(frame->mdiArea()->subWindowList()), QStringList{"-Solid Gons- KELDO1"});
        QCOMPARE(frame->gridPaneText(), QString("Gridsize: 64 Snap Off"));
        QVERIFY(frame->activeLevel() != nullptr);
        // The single row is "No Group", which is present as soon as a level is active; without a
        // level the combo has no rows at all.
        QCOMPARE(frame->groupCombo()->count(), 1);
        QVERIFY(CSplashWindow::Instance() == nullptr);
    }

    void startsOnTheFileNamedOnTheCommandLine() {
        QTemporaryDir dir;
        const QString path = dir.filePath("room.kld");
        QVERIFY(WriteLevel(path));
        CKELDOApp app;
        QVERIFY(app.InitInstance({"--no-splash", path}));
        CMainFrame* frame = app.mainFrame();
        QCOMPARE(frame->mdiArea()->subWindowList().size(), 1);
        QCOMPARE(QString::fromStdString(frame->activeLevel()->path()), path);
        QCOMPARE(frame->windowTitle(), QString("KELDO - room.kld"));
        // value(0) yields an empty string on an empty list where an index would assert, so a
        // missing entry shows up as a failed comparison.
        QCOMPARE(frame->recentFiles().value(0), QFileInfo(path).absoluteFilePath());

        // A file that cannot be read is reported, and the editor starts on a new level.
        CKELDOApp failing;
        auto prompts = std::make_unique<test::ScriptedPrompts>();
        // SetPrompts takes over the unique_ptr, so a raw pointer is kept to read the messages; it
        // is valid while the application holds the prompts. They must be in place before
        // InitInstance, which is where the failed open is reported.
        test::ScriptedPrompts* seen = prompts.get();
        failing.SetPrompts(std::move(prompts));
        QVERIFY(failing.InitInstance({"--no-splash", dir.filePath("missing.kld")}));
        QCOMPARE(seen->messages.size(), size_t(1));
        QCOMPARE(QString::fromStdString(seen->messages[0]),
                 "Cannot open " + dir.filePath("missing.kld") + ": No such file or directory");
        QCOMPARE(failing.mainFrame()->mdiArea()->subWindowList().size(), 1);
        // An empty path marks a level that has never been saved, so the name of the unreadable
        // file was not kept.
        QVERIFY(failing.mainFrame()->activeLevel()->path().empty());
    }

    void aLevelNamedAtStartGetsItsSavedWindowPlacesOnceShown() {
        QTemporaryDir dir;
        const QString path = dir.filePath("placed.kld");
        {
            CKELDODoc doc;
            ViewLayout layout;
            // Window places are stored with the size of the area they were made in and scaled to
            // the area they open in. Each view here is 500 of 1000 wide, so in an area 800 wide it
            // would become 400, with the second starting at x 400.
            layout.areaWidth = 1000;
            layout.areaHeight = 600;
            SavedView left, right;
            left.viewType = cmd::kViewTop;
            left.width = 500, left.height = 600;
            right.x = 500, right.width = 500, right.height = 600;
            layout.views = {left, right};
            doc.layout = layout;
            std::string error;
            QVERIFY2(doc.SaveFile(path.toStdString(), &error), error.c_str());
        }
        CKELDOApp app;
        QVERIFY(app.InitInstance({"--no-splash", path}));
        CMainFrame* frame = app.mainFrame();
        QVERIFY(QTest::qWaitForWindowExposed(frame));
        const QList<QMdiSubWindow*> frames = frame->framesOf(frame->activeLevel());
        QCOMPARE(frames.size(), 2);
        // Side by side, each half of the area it opened in.
        const QRect area = frame->mdiArea()->viewport()->rect();
        // The places are applied through the event loop once the window is shown, so the first
        // check waits for them; after it the rest can be compared directly.
        QTRY_COMPARE(frames[0]->geometry().width(), area.width() / 2);
        QCOMPARE(frames[0]->geometry().topLeft(), QPoint(0, 0));
        QCOMPARE(frames[1]->geometry().left(), area.width() / 2);
        QCOMPARE(frames[1]->geometry().height(), area.height());
    }

    // A level without saved windows opens in the four views, a map at its player start; the
    // preference keeps one view.
    void levelsOpenInTheFourViewsAtThePlayerStart() {
        QTemporaryDir dir;
        const QString path = dir.filePath("start.map");
        QFile map(path);
        QVERIFY(map.open(QIODevice::WriteOnly));
        // A minimal text map: the world entity and one player start, whose origin and angle decide
        // where the textured view's camera goes.
        map.write("{\n\"classname\" \"worldspawn\"\n}\n"
                  "{\n\"classname\" \"info_player_start\"\n\"origin\" \"100 200 40\"\n\"angle\" \"90\"\n}\n");
        map.close();
        Globals().openInOneView = false;
        // A failed QVERIFY returns from the slot at once, so a destructor puts the preference
        // back; later tests count on one window per level.
        struct OneViewAgain {
            ~OneViewAgain() { Globals().openInOneView = true; }
        } restore;
        CMainFrame frame;
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        CLevel* level = frame.OpenLevel(path);
        QVERIFY(level);
        const QList<QMdiSubWindow*> four = frame.framesOf(level);
        // An imported map is a new, untitled level.
        QCOMPARE(Titles(four), (QStringList{"-Side View- KELDO1", "-Top View- KELDO1", "-Front View- KELDO1",
                                            "-Texture View- KELDO1"}));
        // The textured view is the fourth frame in the order asserted above, and it is the one
        // that receives the player start camera.
        auto* textured = qobject_cast<CKELDOView*>(four[3]->widget());
        QVERIFY(textured);
        // Quake's (100 200 40) is the editor's (100 40 200); the eye 22 above, looking along +Z.
        const Vector3 eye = textured->state().renderer.eye;
        QCOMPARE(eye.x, 100.0);
        // Height is Y in the editor, so the map's Z of 40 plus the eye height of 22 gives 62.
        QCOMPARE(eye.y, 62.0);
        QCOMPARE(eye.z, 200.0);
        // The map's angle of 90 points along its +Y, which is the editor's +Z, the direction of
        // yaw 0.
        QVERIFY(std::fabs(textured->state().renderer.yaw) < 1e-9);
        // The top view is the right-hand tile of the upper row, so a left edge beyond 0 shows that
        // the tiling has been carried out.
        QTRY_VERIFY(four[1]->geometry().left() > 0);

        Globals().openInOneView = true;
        QCOMPARE(frame.framesOf(frame.NewLevel()).size(), 1);
    }

    void droppedFileIsOpened() {
        QTemporaryDir dir;
        const QString path = dir.filePath("dropped.kld");
        QVERIFY(WriteLevel(path));
        CMainFrame frame;
        frame.show();
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        // The event holds just a pointer to the mime data, so data has to live until the event has
        // been handled. Calling event() through QObject below is needed because QWidget makes it
        // protected; the virtual call still reaches the frame.
        QDropEvent drop(QPointF(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        // Straight to the window: the application only passes drops on during a real drag.
        static_cast<QObject&>(frame).event(&drop);
        QCOMPARE(frame.mdiArea()->subWindowList().size(), 1);
        QCOMPARE(QString::fromStdString(frame.activeLevel()->path()), path);

        // Opening it again brings its window forward instead of reading it a second time.
        CLevel* first = frame.activeLevel();
        // Another level is made active first, otherwise bringing the first one forward could not
        // be told from doing nothing.
        frame.NewLevel();
        QCOMPARE(frame.OpenLevel(path), first);
        // Two windows, the dropped level and the new one: the second open added none.
        QCOMPARE(frame.mdiArea()->subWindowList().size(), 2);
        QCOMPARE(frame.activeLevel(), first);
    }

    void recentFilesKeepFourNewestFirst() {
        CMainFrame frame;
        // After six additions the list is 6, 5, 4, 3. Adding 4 again moves it to the front, giving
        // 4, 6, 5, 3, rather than listing it twice and pushing 3 out.
        for (int i = 1; i <= 6; ++i)
            frame.AddRecentFile(QString("/levels/%1.kld").arg(i));
        frame.AddRecentFile("/levels/4.kld");
        QCOMPARE(frame.recentFiles(),
                 (QStringList{"/levels/4.kld", "/levels/6.kld", "/levels/5.kld", "/levels/3.kld"}));
        // The first frame is still alive here, so the list must be written out when a file is
        // added and not when the frame is destroyed.
        CMainFrame again; // read back from the settings
        QCOMPARE(again.recentFiles(), frame.recentFiles());
        QCOMPARE(again.action(cmd::kFileMru1)->text(), QString("&1 /levels/4.kld"));
    }

    void recentFilesShowTheirFolderUnlessInTheCurrentOne() {
        // Two levels of one name in different folders must be told apart in the File menu.
        const QString here = QDir::currentPath();
        // The cases go from no shortening to the most. A file in the current folder shows its bare
        // name and a short path stays whole. A long one keeps its first and last folders around
        // the dots, then drops the last folder if that is too long, and the first one too if that
        // is.
        const struct {
            QString path, shown;
        } cases[] = {
            {here + "/LEVEL.kld", "LEVEL.kld"},
            {"/tmp/sd/LEVEL.kld", "/tmp/sd/LEVEL.kld"},
            {"/home/mapper/quake/levels/e1m1/LEVEL.kld", "/home/.../e1m1/LEVEL.kld"},
            {"/home/mapper/a-very-long-folder-name/LEVEL.kld", "/home/.../LEVEL.kld"},
            {"/an-extremely-long-first-folder/LEVEL.kld", ".../LEVEL.kld"},
        };
        for (const auto& c : cases)
            QCOMPARE(CMainFrame::RecentFileDisplayName(c.path), c.shown);
        CMainFrame frame;
        frame.AddRecentFile("/tmp/R&D/LEVEL.kld");
        // A single ampersand in an action's text marks the shortcut letter, so one that belongs to
        // the folder name has to be doubled to be shown.
        QCOMPARE(frame.action(cmd::kFileMru1)->text(), QString("&1 /tmp/R&&D/LEVEL.kld"));
    }

    void gridPaneShowsSizeAndSnap() {
        CMainFrame frame;
        frame.SetGridPaneText(16, true);
        QCOMPARE(frame.gridPaneText(), QString("Gridsize: 16 Snap On"));
        frame.SetGridPaneText(64, false);
        QCOMPARE(frame.gridPaneText(), QString("Gridsize: 64 Snap Off"));
    }

    void withoutLevelWindowComboIsEmptyAndWindowCommandsDisabled() {
        CMainFrame frame;
        frame.show();
        frame.UpdateCommandStates();
        QCOMPARE(frame.groupCombo()->count(), 0);
        QVERIFY(!frame.action(cmd::kFourViews)->isEnabled());
        QVERIFY(!frame.action(cmd::kTextureBrowser)->isEnabled());
        QVERIFY(!frame.action(cmd::kAddBrush)->isEnabled());
        QVERIFY(frame.action(cmd::kFileNew)->isEnabled());
        // Only File, View and Help are in the menu bar.
        QStringList menus;
        // actions() also returns menus that are hidden, so visibility decides what the user would
        // see in the bar.
        for (QAction* a : frame.menuBar()->actions())
            if (a->isVisible())
                menus << a->text();
        QCOMPARE(menus, (QStringList{"&File", "&View", "&Help"}));
        // No UpdateCommandStates call follows: creating a level through the command has to refresh
        // the enabled and checked states by itself.
        frame.OnCommand(cmd::kFileNew);
        QVERIFY(frame.action(cmd::kFourViews)->isEnabled());
        QVERIFY(frame.action(cmd::kTextureBrowser)->isEnabled());
        QVERIFY(frame.action(cmd::kAddBrush)->isEnabled());
        QVERIFY(frame.action(cmd::kModeCamera)->isChecked());
        QVERIFY(frame.menuBar()->actions().size() > 3);
    }

    void groupComboListsGroupsAndSetsTheCurrentGroup() {
        CMainFrame frame;
        frame.show();
        CLevel* level = frame.NewLevel();
        // The groups go straight into the document, without the combo being told. SetCurrentGroup
        // below is the call after which the combo must list them.
        for (const char* name : {"walls", "floor"}) {
            CBGroup g;
            g.gName = name;
            level->doc().AppendGroup(g);
        }
        level->SetCurrentGroup(1);
        QComboBox* combo = frame.groupCombo();
        QCOMPARE(combo->property("controlId").toInt(), 104);
        QCOMPARE(combo->count(), 3);
        QCOMPARE(combo->itemText(0), QString("No Group"));
        // Row 0 stands for no group and carries -1. Each following row carries the group's index,
        // one less than its row: "floor" is group 1 in row 2.
        QCOMPARE(combo->itemData(0).toInt(), -1);
        QCOMPARE(combo->itemText(1), QString("walls"));
        QCOMPARE(combo->itemData(2).toInt(), 1);
        QCOMPARE(combo->currentText(), QString("floor"));
        QVERIFY(combo->font().bold());
        QCOMPARE(combo->font().pixelSize(), 12);
        // OnGroupSelected takes a combo row and not a group index, so 0 selects "No Group" and the
        // level's current group becomes -1.
        frame.OnGroupSelected(0);
        QCOMPARE(level->CurrentGroup(), -1);
        QCOMPARE(combo->currentIndex(), 0);
    }

    void fourViewsArrangesTheOpenViewsOpeningOnlyWhatIsMissing() {
        CMainFrame frame;
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        CLevel* level = frame.NewLevel();
        // Remembered so that the test can tell whether this window was reused for the solid view
        // or replaced by a new one.
        QMdiSubWindow* first = frame.mdiArea()->subWindowList().first();
        frame.OnCommand(cmd::kFourViews);
        // The first view is the solid one the layout wants: three more are opened.
        QCOMPARE(frame.viewsOf(level).size(), 4);
        // Returns the level's windows that are not minimised in reading order, top row first and
        // left to right within a row. Sorting by position makes the titles below describe the
        // places on screen, whatever order the windows were created in.
        auto arranged = [&] {
            QList<QMdiSubWindow*> open;
            for (QMdiSubWindow* w : frame.framesOf(level))
                if (!w->isMinimized())
                    open << w;
            std::sort(open.begin(), open.end(), [](QMdiSubWindow* a, QMdiSubWindow* b) {
                return std::pair(a->y(), a->x()) < std::pair(b->y(), b->x());
            });
            return open;
        };
        QList<QMdiSubWindow*> four = arranged();
        QCOMPARE(Titles(four), (QStringList{"-Side View- KELDO1", "-Top View- KELDO1", "-Front View- KELDO1",
                                            "-Solid Gons- KELDO1"}));
        QCOMPARE(four[3], first);
        // Tiled two by two over the area, without overlaps.
        const QRect area = frame.mdiArea()->viewport()->rect();
        QCOMPARE(four[0]->geometry().topLeft(), area.topLeft());
        // right() is the last pixel inside a QRect, so equal values mean that the tile ends flush
        // with the area.
        QCOMPARE(four[1]->geometry().right(), area.right());
        QVERIFY(four[2]->geometry().top() > four[0]->geometry().bottom());
        for (int i = 0; i < four.size(); ++i)
            for (int j = i + 1; j < four.size(); ++j)
                QVERIFY(!four[i]->geometry().intersects(four[j]->geometry()));

        // Again, after the solid view became textured and a fifth view was opened: nothing new
        // opens, the textured view keeps its place and type, the extra view steps aside.
        frame.mdiArea()->setActiveSubWindow(first);
        // The command changes the type of the active view, which is why the first window was
        // activated on the line before.
        frame.OnCommand(cmd::kViewTexture);
        frame.OnCommand(cmd::kWindowNew);
        // A new window becomes the active one, so this is the fifth view.
        QMdiSubWindow* extra = frame.mdiArea()->activeSubWindow();
        frame.OnCommand(cmd::kFourViews);
        QCOMPARE(frame.viewsOf(level).size(), 5);
        QVERIFY(extra->isMinimized());
        four = arranged();
        QCOMPARE(Titles(four), (QStringList{"-Side View- KELDO1", "-Top View- KELDO1", "-Front View- KELDO1",
                                            "-Texture View- KELDO1"}));
        // A minimised window still occupies a strip of the area, so the tiles have to leave room
        // for it.
        for (QMdiSubWindow* w : four)
            QVERIFY(!w->geometry().intersects(extra->geometry()));
    }

    void aSavedLevelOpensWithItsWindowsCamerasGridAndSnap() {
        QTemporaryDir dir;
        const QString path = dir.filePath("layout.kld");
        // Declared outside the inner block because the geometries are compared after the first
        // frame is gone. With that frame destroyed, the saved file is what carries the layout over
        // to the second one.
        QList<QRect> placed;
        {
            CMainFrame frame;
            frame.show();
            QVERIFY(QTest::qWaitForWindowExposed(&frame));
            auto prompts = std::make_unique<test::ScriptedPrompts>();
            // The scripted answer to the Save As dialog: the path the level is written to.
            prompts->saveFiles.push_back(path.toStdString());
            frame.SetPrompts(std::move(prompts));
            CLevel* level = frame.NewLevel();
            frame.ArrangeFourViews(level);
            // In the order they were opened: the first solid view, then side, top and front.
            const QList<CKELDOView*> four = frame.viewsOf(level);
            // Indexes follow the order of opening: 0 is solid, 1 side, 2 top and 3 front. The
            // values set here differ from the defaults, so a view restored without its camera or
            // zoom would be noticed.
            four[2]->state().zoom = 0.5;
            four[2]->state().renderer.eye = {256, 0, -128};
            four[0]->state().renderer.eye = {10, 48, -300};
            four[0]->state().renderer.yaw = 1024;
            four[1]->parentWidget()->showMinimized();
            level->doc().gridSize = 16;
            level->doc().snapToGrid = 1;
            // The front view is activated last, both to make the save act on this level and to
            // check that the active window is restored. It is not the first in the list, so a
            // fallback to the first would fail.
            frame.mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(four[3]->parentWidget()));
            frame.OnCommand(cmd::kFileSaveAs);
            for (QMdiSubWindow* w : frame.framesOf(level))
                placed << w->geometry();
        }
        CMainFrame frame;
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        CLevel* level = frame.OpenLevel(path);
        QVERIFY(level);
        const QList<CKELDOView*> views = frame.viewsOf(level);
        QCOMPARE(views.size(), 4);
        QCOMPARE(views[2]->viewType(), cmd::kViewTop);
        QCOMPARE(views[2]->state().zoom, 0.5);
        QCOMPARE(views[2]->state().renderer.eye.x, 256.0);
        QCOMPARE(views[0]->viewType(), cmd::kViewSolid);
        QCOMPARE(views[0]->state().renderer.yaw, 1024.0);
        QCOMPARE(views[0]->state().renderer.eye.y, 48.0);
        QVERIFY(views[1]->parentWidget()->isMinimized());
        // View 1 was saved minimised and is left out here, since its recorded geometry is that of
        // the icon.
        for (int i : {0, 2, 3})
            QCOMPARE(views[i]->parentWidget()->geometry(), placed[i]);
        QCOMPARE(frame.mdiArea()->activeSubWindow(), views[3]->parentWidget());
        QCOMPARE(frame.gridPaneText(), QString("Gridsize: 16 Snap On"));
    }

    void cameraSpeedIsAChoiceKeptBetweenRuns() {
        {
            CMainFrame frame;
            frame.OnCommand(cmd::kCameraSpeedFast);
            QCOMPARE(Globals().cameraSpeed, 4.0);
            QVERIFY(frame.action(cmd::kCameraSpeedFast)->isChecked());
            QVERIFY(!frame.action(cmd::kCameraSpeedNormal)->isChecked());
        }
        // The global value is overwritten so that the 4.0 checked below can only come from the
        // settings, read when the new frame is built.
        Globals().cameraSpeed = 1;
        CMainFrame again;
        QCOMPARE(Globals().cameraSpeed, 4.0);
        // Returning to normal speed through the command resets the stored choice along with the
        // global one, so later frames start at 1.
        again.OnCommand(cmd::kCameraSpeedNormal);
        QCOMPARE(Globals().cameraSpeed, 1.0);
    }

    void tileAndCascadeArrangeTheActiveLevelsWindows() {
        CMainFrame frame;
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        // NewLevel opens one window and each New Window command adds one: level a ends with two
        // windows and level b with three. Level b was made last and is active, so tiling applies
        // to b and minimises those of a.
        CLevel* a = frame.NewLevel();
        frame.OnCommand(cmd::kWindowNew);
        CLevel* b = frame.NewLevel();
        frame.OnCommand(cmd::kWindowNew);
        frame.OnCommand(cmd::kWindowNew);
        frame.OnCommand(cmd::kWindowTile);
        for (QMdiSubWindow* w : frame.framesOf(a))
            QVERIFY(w->isMinimized());
        const QList<QMdiSubWindow*> tiled = frame.framesOf(b);
        QCOMPARE(tiled.size(), 3);
        for (int i = 0; i < tiled.size(); ++i) {
            QVERIFY(!tiled[i]->isMinimized());
            for (int j = i + 1; j < tiled.size(); ++j)
                QVERIFY(!tiled[i]->geometry().intersects(tiled[j]->geometry()));
            // The icons of the other level stay in the same area, and no tile may cover them.
            for (QMdiSubWindow* icon : frame.framesOf(a))
                QVERIFY(!tiled[i]->geometry().intersects(icon->geometry()));
        }
        // Cascade: one title bar apart, each still wholly inside the area.
        frame.OnCommand(cmd::kWindowCascade);
        const QRect area = frame.mdiArea()->viewport()->rect();
        // Neighbours in the list must step both right and down, so the cascade follows the order
        // given by framesOf.
        for (int i = 1; i < tiled.size(); ++i) {
            QVERIFY(tiled[i]->x() > tiled[i - 1]->x());
            QVERIFY(tiled[i]->y() > tiled[i - 1]->y());
            QVERIFY(area.contains(tiled[i]->geometry()));
        }
    }

    void windowMenuListsTheOpenWindowsAndActivatesTheChosenOne() {
        CMainFrame frame;
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        // Reads the entries afresh on each call and puts a star before the checked one, so one
        // comparison covers order, numbering, titles and the active window.
        auto listed = [&] {
            QStringList items;
            for (QAction* a : frame.windowListActions())
                items << (a->isChecked() ? "* " : "") + a->text();
            return items;
        };
        CLevel* level = frame.NewLevel();
        QCOMPARE(listed(), QStringList{"* &1 -Solid Gons- KELDO1"});
        frame.OnCommand(cmd::kWindowNew);
        frame.OnCommand(cmd::kViewTop); // the new window is active: it retitles
        QCOMPARE(listed(), (QStringList{"&1 -Solid Gons- KELDO1", "* &2 -Top View- KELDO1"}));

        // Choosing an entry activates that window, even a minimised one, which comes back.
        QMdiSubWindow* first = frame.framesOf(level).first();
        first->showMinimized();
        frame.windowListActions()[0]->trigger();
        QCOMPARE(frame.mdiArea()->activeSubWindow(), first);
        QVERIFY(!first->isMinimized());
        QCOMPARE(listed(), (QStringList{"* &1 -Solid Gons- KELDO1", "&2 -Top View- KELDO1"}));

        // The menu ends with the list, after a separator, and loses what closes.
        QMenu* menu = frame.menuBar()->findChild<QMenu*>("menuWindow");
        QVERIFY(menu);
        const QList<QAction*> items = menu->actions();
        // Two windows are open, so the last two items must be the list's own actions and the item
        // before them the separator.
        QCOMPARE(items.mid(items.size() - 2), frame.windowListActions());
        QVERIFY(items[items.size() - 3]->isSeparator());
        frame.OnCommand(cmd::kTextureBrowser);
        QCOMPARE(listed(), (QStringList{"&1 -Solid Gons- KELDO1", "&2 -Top View- KELDO1",
                                        "* &3 -Texture Browser- KELDO1"}));
        frame.mdiArea()->activeSubWindow()->close();
        // A closed window is deleted through the event loop and leaves the list after that, hence
        // the waiting comparison.
        QTRY_COMPARE(frame.windowListActions().size(), 2);
        first->close();
        QTRY_COMPARE(listed(), QStringList{"* &1 -Top View- KELDO1"});

        // Past nine windows the rest are reached through a list of all of them.
        for (int i = 0; i < 9; ++i)
            frame.OnCommand(cmd::kWindowNew);
        QList<QAction*> entries = frame.windowListActions();
        QCOMPARE(entries.size(), 10);
        QCOMPARE(entries[8]->text(), QString("&9 -Solid Gons- KELDO1"));
        QCOMPARE(entries[9]->text(), QString("&More Windows..."));
        QVERIFY(!entries[9]->isCheckable());
        QStringList offered;
        int offeredCurrent = -1;
        // Takes the place of the dialog: it records what would be offered and returns the index of
        // the chosen title. Returning 0 picks the oldest window, while the tenth, index 9, is the
        // active one, so the activation checked below is a real change.
        frame.SetWindowChooser([&](const QStringList& titles, int current) {
            offered = titles;
            offeredCurrent = current;
            return 0;
        });
        entries[9]->trigger();
        QCOMPARE(offered.size(), 10);
        QCOMPARE(offeredCurrent, 9); // the newest window was active
        QCOMPARE(frame.mdiArea()->activeSubWindow(),
                 frame.mdiArea()->subWindowList(QMdiArea::CreationOrder)[0]);
        // Closes everything but the oldest window. The loop runs over a copied list, so closing
        // does not disturb it.
        for (QMdiSubWindow* w : frame.mdiArea()->subWindowList(QMdiArea::CreationOrder).mid(1))
            w->close();
        QTRY_COMPARE(frame.windowListActions().size(), 1);

        // Each never-saved level has a numbered name, which the caption shows while it is active.
        QCOMPARE(frame.windowTitle(), QString("KELDO - KELDO1"));
        frame.NewLevel();
        QCOMPARE(frame.windowTitle(), QString("KELDO - KELDO2"));
        // Entry 0 belongs to the first level, so choosing it has to change the caption from KELDO2
        // back to KELDO1.
        frame.windowListActions()[0]->trigger();
        QCOMPARE(frame.windowTitle(), QString("KELDO - KELDO1"));
    }

    void newCamerasOpenInsideTheAreaCascaded() {
        CMainFrame frame;
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        CLevel* level = frame.NewLevel();
        // Together with the window NewLevel opened this makes five, enough to show that the
        // cascade steps stay inside the area.
        for (int i = 0; i < 4; ++i)
            frame.OnCommand(cmd::kWindowNew);
        const QRect area = frame.mdiArea()->viewport()->rect();
        const QList<QMdiSubWindow*> windows = frame.framesOf(level);
        QCOMPARE(windows.size(), 5);
        for (int i = 0; i < windows.size(); ++i) {
            QVERIFY2(area.contains(windows[i]->geometry()), qPrintable(QString("window %1").arg(i)));
            for (int j = 0; j < i; ++j)
                QVERIFY(windows[i]->pos() != windows[j]->pos()); // no window hides another exactly
        }
    }

    void levelWindowIgnoresTitlesWithoutLeadingDash() {
        CMainFrame frame;
        frame.show();
        frame.NewLevel();
        QMdiSubWindow* w = frame.mdiArea()->subWindowList().first();
        QVERIFY(qobject_cast<CChildFrame*>(w));
        // The child frame keeps its own title when given one that does not start with a dash. The
        // view command further down shows that a change of view type still gets through.
        w->setWindowTitle("KELDO1:1");
        QCOMPARE(w->windowTitle(), QString("-Solid Gons- KELDO1"));
        frame.OnCommand(cmd::kViewTop);
        QCOMPARE(w->windowTitle(), QString("-Top View- KELDO1"));
    }

    void viewCommandsAndAxisKeysReachTheActiveView() {
        CMainFrame frame;
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        CLevel* level = frame.NewLevel();
        CKELDOView* view = frame.activeView();
        QVERIFY(view);
        // Triggering the QAction takes the path of a menu click or a toolbar button, where
        // OnCommand would enter one step later.
        frame.action(cmd::kModeScale)->trigger();
        QCOMPARE(level->doc().mode, cmd::kModeScale);
        QVERIFY(frame.action(cmd::kModeScale)->isChecked());
        QVERIFY(!frame.action(cmd::kModeCamera)->isChecked());
        view->setFocus();
        QTest::keyClick(view, Qt::Key_X);
        // X is bit 1 of the axis mask, so toggling it off turns 7 into 6. The menu's check mark
        // must follow a key pressed in the view.
        QCOMPARE(view->state().axisMask, 6);
        QVERIFY(!frame.action(cmd::kAxisX)->isChecked());
        // From scale mode Space goes to camera mode; pressed in camera mode it goes to move and
        // rotate, as the splash test relies on.
        QTest::keyClick(view, Qt::Key_Space);
        QCOMPARE(level->doc().mode, cmd::kModeCamera);
        QTest::keyClick(view, Qt::Key_Plus, Qt::KeypadModifier);
        // The keypad plus doubles the grid, 64 to 128, and the pane has to follow though the key
        // went to the view.
        QCOMPARE(frame.gridPaneText(), QString("Gridsize: 128 Snap Off"));
        frame.action(cmd::kUseGrid)->trigger();
        QCOMPARE(frame.gridPaneText(), QString("Gridsize: 128 Snap On"));
        QVERIFY(frame.action(cmd::kUseGrid)->isChecked());
    }

    void splashSwallowsTheFirstKeyAndGoesAway() {
        CKELDOApp app;
        QVERIFY(app.InitInstance({"--no-splash"}));
        CMainFrame* frame = app.mainFrame();
        CLevel* level = frame->activeLevel();
        CSplashWindow::EnableSplash(true);
        CSplashWindow::ShowSplash(frame);
        QVERIFY(CSplashWindow::Instance());
        QCOMPARE(CSplashWindow::Instance()->size(), QSize(520, 317));
        CKELDOView* view = frame->activeView();
        // The key is sent to the view and not to the splash, so the splash must catch input meant
        // for other widgets. Had it passed through, the mode would have left camera.
        QTest::keyClick(view, Qt::Key_Space);
        QVERIFY(CSplashWindow::Instance() == nullptr);
        QCOMPARE(level->doc().mode, cmd::kModeCamera); // the key did nothing else
        QTest::keyClick(view, Qt::Key_Space);
        QCOMPARE(level->doc().mode, cmd::kModeMoveRotate);

        // A mouse press is swallowed the same way; left alone, it goes after two seconds.
        CSplashWindow::ShowSplash(frame);
        QTest::mouseClick(view, Qt::LeftButton);
        QVERIFY(CSplashWindow::Instance() == nullptr);
        CSplashWindow::ShowSplash(frame);
        QVERIFY(CSplashWindow::Instance());
        // The splash closes on its own timer. Waiting up to twice its timeout leaves room for a
        // slow machine.
        QTRY_VERIFY_WITH_TIMEOUT(CSplashWindow::Instance() == nullptr, 2 * CSplashWindow::kTimeoutMs);
        // With the flag cleared nothing shows.
        CSplashWindow::EnableSplash(false);
        CSplashWindow::ShowSplash(frame);
        QVERIFY(CSplashWindow::Instance() == nullptr);
    }

    void textureBrowserPicksTheBrushTextureAndMarksTheLevelModified() {
        CMainFrame frame;
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        CLevel* level = frame.NewLevel();
        // The level's own textures are replaced by two known ones, so that the layout and the
        // click positions below can be worked out.
        level->textures().textures.clear();
        for (const char* name : {"stone", "wood"}) {
            CTexture t;
            t.name = name;
            t.width = t.height = 64;
            // One byte per texel, so a 64 by 64 texture needs exactly 4096 of them.
            t.pixels = TexelData(std::vector<uint8_t>(64 * 64, 3));
            level->textures().textures.push_back(t);
        }
        frame.OnCommand(cmd::kTextureBrowser);
        auto* browser = frame.mdiArea()->activeSubWindow()->widget()->findChild<CTextureView*>();
        QVERIFY(browser);
        QCOMPARE(frame.mdiArea()->activeSubWindow()->windowTitle(), QString("-Texture Browser- KELDO1"));
        QTRY_VERIFY(browser->isVisible());
        // Wider than two cells of 80 pixels, so both textures fit in one row and the row height is
        // that of a single cell plus its label.
        QVERIFY(browser->viewport()->width() > 160);
        QCOMPARE(browser->scrollSize(), QSize(160, 80 + browser->LabelHeight()));
        // The first cell spans x 0 to 79. The click at x 80 lands beside both images and changes
        // nothing, while x 91 further down is inside the second image.
        QTest::mouseClick(browser->viewport(), Qt::LeftButton, {}, QPoint(80, 40)); // the gap
        QCOMPARE(browser->selected(), 0);
        QVERIFY(!level->IsModified());
        QTest::mouseClick(browser->viewport(), Qt::LeftButton, {}, QPoint(81 + 10, 40));
        QCOMPARE(browser->selected(), 1);
        QCOMPARE(QString::fromStdString(level->CurrentBrushTexture()), QString("wood"));
        QVERIFY(level->IsModified());
        // Both are enabled while any window of the level is active, the browser's included, and
        // 4 Views from the browser opens the four views of its level.
        frame.UpdateCommandStates();
        QVERIFY(frame.action(cmd::kTextureBrowser)->isEnabled());
        QVERIFY(frame.action(cmd::kFourViews)->isEnabled());
        frame.OnCommand(cmd::kFourViews);
        QStringList titles;
        // The browser was active when the command ran and is not among the four, so windows that
        // are minimised are skipped. The solid view comes first because it is the oldest.
        for (QMdiSubWindow* w : frame.mdiArea()->subWindowList(QMdiArea::CreationOrder))
            if (!w->isMinimized())
                titles << w->windowTitle();
        QCOMPARE(titles, (QStringList{"-Solid Gons- KELDO1", "-Side View- KELDO1", "-Top View- KELDO1",
                                      "-Front View- KELDO1"}));
    }

    void failedCommandsAndOpensAreReportedAndKeepTheLevel() {
        CMainFrame frame;
        auto prompts = std::make_unique<test::ScriptedPrompts>();
        test::ScriptedPrompts* seen = prompts.get();
        frame.SetPrompts(std::move(prompts));
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        CLevel* level = frame.NewLevel();
        QCOMPARE(frame.activeLevel(), level);
        CKELDODoc& doc = level->doc();
        // A box has six faces; with five it is no longer closed, and the command has to refuse it.
        doc.scratchBrush.SetPolygonCount(5); // open: the world cannot take it
        frame.OnCommand(cmd::kAddBrush);
        QCOMPARE(seen->messages.size(), size_t(1));
        QCOMPARE(QString::fromStdString(seen->messages[0]),
                 QString("The command failed: brush 0 \"tech05_1\": its polygons do not form a closed solid."));
        // The refusal must leave no trace: the brush is not linked into the list and the level
        // does not count as modified.
        QVERIFY(doc.brushList == nullptr);
        QVERIFY(!level->IsModified());

        // Such a brush in a file: the level opens with an empty world, and the mapper is told.
        QTemporaryDir dir;
        const QString path = dir.filePath("heap.kld");
        QVERIFY(WriteFileAtomically(path.toStdString(), test::TriangleHeapLevel(700, 1), nullptr));
        CLevel* heap = frame.OpenLevel(path);
        // Opening still returns a level, so its brushes can be mended. The null root is the empty
        // world that the message speaks of.
        QVERIFY(heap && heap->doc().world.root == nullptr);
        // The message arrives through the event loop after the open returns. The count is two
        // because the earlier failure is still in the same list.
        QTRY_COMPARE(seen->messages.size(), size_t(2));
        QCOMPARE(QString::fromStdString(seen->messages[1]),
                 QString("heap.kld: brush 1 \"heap\": its polygons do not form a closed solid. The level opens "
                         "with an empty world: delete or mend the brush, then rebuild."));
    }

    void closingModifiedLevelAsksToSave() {
        CMainFrame frame;
        frame.show();
        CLevel* level = frame.NewLevel();
        frame.OnCommand(cmd::kWindowNew);
        level->SetModifiedFlag();
        QStringList asked;
        // The question's lambda reads this by reference, so changing it later changes the reply
        // without installing a new question.
        int answer = QMessageBox::Cancel;
        frame.SetSaveQuestion([&](const QString& q) {
            asked << q;
            return answer;
        });
        QList<QMdiSubWindow*> windows = frame.framesOf(level);
        QCOMPARE(windows.size(), 2);
        windows[0]->close(); // not the last view: no question
        QVERIFY(asked.isEmpty());
        // The next close must find just one window on the level, so the test waits until the first
        // is really gone; otherwise it might not count as the last.
        QTRY_COMPARE(frame.framesOf(level).size(), 1);
        // close() returns false when the window refuses to go, which is how a cancelled question
        // shows here.
        QVERIFY(!windows[1]->close()); // cancelled
        QCOMPARE(asked, QStringList{"Save changes to KELDO1?"});
        answer = QMessageBox::No;
        QVERIFY(windows[1]->close());
        QTRY_VERIFY(frame.mdiArea()->subWindowList().isEmpty());
        // With no level left the caption drops the level name and the dash.
        QCOMPARE(frame.windowTitle(), QString("KELDO"));

        // File > Close takes every window of the level at once, the texture browser too,
        // after one question; the level goes once, and the other level stays.
        CLevel* other = frame.NewLevel();
        // Numbers are not handed out again after a level closes: the first level was KELDO1, the
        // one before this KELDO2, and this one is KELDO3, the name the question must show.
        CLevel* closing = frame.NewLevel();
        frame.OnCommand(cmd::kFourViews);
        frame.OnCommand(cmd::kTextureBrowser);
        closing->SetModifiedFlag();
        asked.clear();
        // Four views and the texture browser. All five belong to the same level, so one question
        // has to cover them.
        QCOMPARE(frame.framesOf(closing).size(), 5);
        frame.OnCommand(cmd::kFileClose);
        QCOMPARE(asked, QStringList{"Save changes to KELDO3?"});
        QTRY_COMPARE(frame.mdiArea()->subWindowList().size(), 1);
        // The closed level goes once every closed window's clean-up has run.
        QTRY_COMPARE(frame.findChildren<CLevel*>().size(), 1);
        QCOMPARE(frame.findChildren<CLevel*>().front(), other);
        QCOMPARE(frame.framesOf(other).size(), 1);
    }
};

// Provides a main function that creates a QApplication, which the widgets need, and then runs the
// slots in the order they are declared.
QTEST_MAIN(MainFrameTest)
#include "MainFrameTest.moc"
