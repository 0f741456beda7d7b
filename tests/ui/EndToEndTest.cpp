// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/KeldoApp.h"
#include "app/Level.h"
#include "app/MainFrame.h"
#include "document/CommandIds.h"
#include "settings/GlobalSettings.h"
#include "document/Document.h"
#include "views/ui/KeldoView.h"

#include <QAction>
#include <QCursor>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>

#include "MainFrameTestSupport.h"

using namespace keldo;
using test::ClickButton;
using test::SendMouse;
using test::WindowTitled;

class EndToEndTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setOrganizationName("KELDO-test");
        QCoreApplication::setApplicationName("EndToEndTest");
        // These tests follow one window per level; the four views have their own test.
        Globals().openInOneView = true;
    }

    void addMoveTextureSaveRoundTrip() {
        QTemporaryDir dir;
        const QString path = dir.filePath("example.kld");
        {
            // The example level: one box already placed.
            CKELDODoc example;
            example.OnAddBrush();
            std::string error;
            QVERIFY2(example.SaveFile(path.toStdString(), &error), error.c_str());
        }

        CKELDOApp app;
        QVERIFY(app.InitInstance({"--no-splash", path}));
        CMainFrame* frame = app.mainFrame();
        QVERIFY(QTest::qWaitForWindowExposed(frame));
        CLevel* level = frame->activeLevel();
        QVERIFY(level);
        QCOMPARE(level->doc().CountBrushes(), 1);

        // Add a brush with the group bar's button.
        ClickButton(frame, cmd::kAddBrush);
        QCOMPARE(level->doc().CountBrushes(), 2);

        // Four views; in the top view at zoom 0.5 the scratch brush is taken at its centre and
        // dragged 40 pixels to the right.
        frame->action(cmd::kFourViews)->trigger();
        QMdiSubWindow* top = WindowTitled(frame, "-Top View-");
        QVERIFY(top);
        frame->mdiArea()->setActiveSubWindow(top);
        ClickButton(frame, cmd::kModeMoveRotate);
        QCOMPARE(level->doc().mode, cmd::kModeMoveRotate);
        auto* view = qobject_cast<CKELDOView*>(top->widget());
        QVERIFY(view);
        view->state().zoom = 0.5;
        view->state().renderer.eye = {0, 0, 0};
        view->repaint();
        CKeldoBrush& brush = level->doc().scratchBrush;
        const Point centre = view->state().renderer.ProjectPoint(brush.WorldOrigin());
        const QPoint start(centre.x, centre.y);
        QCursor::setPos(view->mapToGlobal(start));
        SendMouse(view, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, start);
        for (int step = 1; step <= 4; ++step) {
            QCursor::setPos(view->mapToGlobal(start + QPoint(10 * step, 0)));
            SendMouse(view, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, start + QPoint(10 * step, 0));
        }
        // While the drag goes on the status bar tells the brush's size and place, and the
        // point under the cursor, in Quake's axes.
        QCOMPARE(frame->geometryPaneText(), QString("Size 128 x 128 x 128  Position 80 0 0"));
        QCOMPARE(frame->cursorPaneText(), QString("X 80  Y 0"));
        frame->UpdateCommandStates(); // the idle update leaves a drag's text alone
        QCOMPARE(frame->geometryPaneText(), QString("Size 128 x 128 x 128  Position 80 0 0"));
        SendMouse(view, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, start + QPoint(40, 0));
        QCOMPARE(brush.position[0].x, 80.0);
        // The brush ends under the cursor, and the pane tells its bounds again.
        view->repaint();
        const Point after = view->state().renderer.ProjectPoint(brush.WorldOrigin());
        QCOMPARE(QPoint(after.x, after.y), start + QPoint(40, 0));
        QCOMPARE(frame->geometryPaneText(), QString("Size 128 x 128 x 128  Bounds 16 -64 -64 to 144 64 64"));

        // The solid view becomes a textured one and draws.
        QMdiSubWindow* solid = WindowTitled(frame, "-Solid Gons-");
        QVERIFY(solid);
        frame->mdiArea()->setActiveSubWindow(solid);
        frame->action(cmd::kViewTexture)->trigger();
        QCOMPARE(solid->windowTitle(), QString("-Texture View- example.kld"));
        const QImage picture = solid->widget()->grab().toImage();
        int lit = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                lit += (picture.pixel(x, y) & 0xFFFFFF) != 0;
        QVERIFY2(lit > 100, "the textured view shows the brushes in front of its camera");

        // Ctrl+S saves over the example level.
        QVERIFY(level->IsModified());
        QTest::keyClick(frame, Qt::Key_S, Qt::ControlModifier);
        QVERIFY(!level->IsModified());

        std::string error;
        auto saved = CLevel::OpenDocument(path.toStdString(), &error);
        QVERIFY2(saved, error.c_str());
        QCOMPARE(saved->CountBrushes(), 2);
        QCOMPARE(saved->scratchBrush.position[0].x, 80.0);
        QCOMPARE(saved->LastBrush()->position[0].x, 0.0);
    }
};

QTEST_MAIN(EndToEndTest)
#include "EndToEndTest.moc"
