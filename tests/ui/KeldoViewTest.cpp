// SPDX-License-Identifier: GPL-2.0-or-later
#include "views/ui/KeldoView.h"
#include "app/QtPrompts.h"
#include "document/CommandIds.h"
#include "document/Document.h"
#include "settings/GlobalSettings.h"

#include <QApplication>
#include <QCursor>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QtTest>
#include <cmath>

using namespace keldo;

namespace {

// Feeds a CKELDOView synthetic mouse, wheel and key events and checks what reaches the CKELDODoc,
// the mouse grab and the cursor. SendMouse delivers its event synchronously, so the effect can be
// compared on the next line, but it does not move the real pointer; drags that depend on the
// pointer call QCursor::setPos first. A drag is sent as press, moves and release in that order:
// livePosition of the scratch brush is read while the button is held, position after the release.
// The last test needs no view and checks plain string helpers.
void SendMouse(QWidget* w, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held, QPoint local) {
    QMouseEvent e(type, QPointF(local), QPointF(w->mapToGlobal(local)), button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

} // namespace

class KeldoViewTest : public QObject {
    Q_OBJECT
private slots:
    void relativeDragHidesCursorStepsAndPutsItBack() {
        CKELDODoc doc;
        doc.mode = cmd::kModeMoveRotate;
        QMdiSubWindow frame;
        // The view goes on the heap because QMdiSubWindow::setWidget takes ownership of it. The
        // document is declared before the frame, so it outlives the view that works on it.
        auto* view = new CKELDOView(doc, &frame);
        frame.setWidget(view);
        view->SetViewType(cmd::kView3dWireframe);
        QCOMPARE(frame.windowTitle(), QString("-3D Wireframe-"));
        frame.resize(300, 200);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        view->OnActivateView();
        // Seven is all three axis bits set, so the drag below is free to move along X.
        QCOMPARE(Globals().activeAxisMask, 7);

        const QPoint start(100, 80);
        // The pointer must already be at the press point, because the drag is expected to return
        // it there after the move.
        QCursor::setPos(view->mapToGlobal(start));
        SendMouse(view, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, start);
        QVERIFY(QWidget::mouseGrabber() == view);
        QVERIFY(QGuiApplication::overrideCursor() != nullptr);
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::BlankCursor);

        // Ten pixels to the right: the brush is moved toward +X by the subtracted delta, one
        // unit a pixel.
        QCursor::setPos(view->mapToGlobal(start + QPoint(10, 0)));
        // A move event names no button of its own; the pressed one appears only in the held set.
        SendMouse(view, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, start + QPoint(10, 0));
        QCOMPARE(doc.scratchBrush.livePosition[0].x, 10.0);
        QCOMPARE(QCursor::pos(), view->mapToGlobal(start));

        SendMouse(view, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, start);
        // The end of the drag commits the move: the brush followed the mouse toward +X.
        QCOMPARE(doc.scratchBrush.position[0].x, 10.0);
        QVERIFY(doc.IsModified());
        // The grab and the override cursor belong to the whole application, so a drag that kept
        // either would disturb the tests that follow.
        QVERIFY(QWidget::mouseGrabber() == nullptr);
        QVERIFY(QGuiApplication::overrideCursor() == nullptr);
    }

    void planDragKeepsTheCursorAndFollowsIt() {
        CKELDODoc doc;
        doc.mode = cmd::kModeMoveRotate;
        CKELDOView view(doc);
        view.SetViewType(cmd::kViewFront);
        // Zoom is pixels per world unit: a step of 10 pixels at 0.5 is 20 units. Screen Y grows
        // downward, so moving up by 4 pixels adds 8 units of Y.
        view.state().zoom = 0.5;
        view.resize(300, 200);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const QPoint start(100, 80);
        QCursor::setPos(view.mapToGlobal(start));
        SendMouse(&view, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, start);
        QVERIFY(QGuiApplication::overrideCursor() == nullptr);
        // Three steps catch a wrong reference point: adding the whole offset from the start each
        // time would give 20 + 40 + 60 = 120 units instead of 60.
        for (int step = 1; step <= 3; ++step) {
            const QPoint at = start + QPoint(10 * step, -4 * step);
            QCursor::setPos(view.mapToGlobal(at));
            SendMouse(&view, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, at);
            QCOMPARE(QCursor::pos(), view.mapToGlobal(at)); // left where the user put it
        }
        // 30 pixels right and 12 up are 60 units along X and 24 up Y.
        QCOMPARE(doc.scratchBrush.livePosition[0].x, 60.0);
        QCOMPARE(doc.scratchBrush.livePosition[0].y, 24.0);
        SendMouse(&view, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, start + QPoint(30, -12));
        QCOMPARE(doc.scratchBrush.position[0].x, 60.0);
        QVERIFY(QGuiApplication::overrideCursor() == nullptr);
    }

    void wheelZoomsThePlansAboutTheCursor() {
        CKELDODoc doc;
        CKELDOView view(doc);
        view.SetViewType(cmd::kViewTop);
        view.resize(400, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.repaint();
        const Vector3 before = view.ScreenToWorld({50, 60});
        // An angle delta of 240 is two wheel notches of 120, each multiplying the zoom by 1.25:
        // 0.1 becomes 0.15625.
        QWheelEvent wheel(QPointF(50, 60), QPointF(view.mapToGlobal(QPoint(50, 60))), QPoint(), QPoint(0, 240),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&view, &wheel);
        QCOMPARE(view.state().zoom, 0.1 * 1.25 * 1.25);
        view.repaint();
        const Vector3 after = view.ScreenToWorld({50, 60});
        // The top view shows X and Z, so those two must stay under the cursor; the tolerance
        // absorbs rounding.
        QVERIFY(std::abs(after.x - before.x) < 1e-9 && std::abs(after.z - before.z) < 1e-9);
    }

    void boxToolShowsItsFrameWhileDragging() {
        CKELDODoc doc;
        doc.mode = cmd::kModeSelectBox;
        CKELDOView view(doc);
        view.resize(200, 200);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        SendMouse(&view, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, QPoint(20, 30));
        SendMouse(&view, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, QPoint(60, 10));
        // The drag runs up and to the right, from (20, 30) to (60, 10), so the frame has to be
        // normalised to a top left of (20, 10).
        QCOMPARE(view.dragFrame(), QRect(QPoint(20, 10), QPoint(60, 30)));
        SendMouse(&view, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, QPoint(60, 10));
        QVERIFY(view.dragFrame().isNull());
        QVERIFY(QGuiApplication::overrideCursor() == nullptr);
    }

    void padKeysSpaceAndMiddleButton() {
        CKELDODoc doc;
        doc.mode = cmd::kModeMoveRotate;
        CKELDOView view(doc);
        view.show();
        SendMouse(&view, QEvent::MouseButtonRelease, Qt::MiddleButton, Qt::NoButton, QPoint(5, 5));
        QCOMPARE(doc.mode, cmd::kModeCamera);
        QTest::keyClick(&view, Qt::Key_Space);
        QCOMPARE(doc.mode, cmd::kModeMoveRotate);
        QTest::keyClick(&view, Qt::Key_Minus, Qt::KeypadModifier);
        QCOMPARE(doc.gridSize, 32.0);
        QTest::keyClick(&view, Qt::Key_Minus); // the main keyboard's minus is not the grid key
        QCOMPARE(doc.gridSize, 32.0);
    }

    void fileFilterAndDefaultExtension() {
        QCOMPARE(QtFileFilter("Map Files (*.map)|*.map|All Files (*.*)|*.*||"),
                 QString("Map Files (*.map);;All Files (*)"));
        // A label without its pattern gets it appended, while one that already shows it, as above,
        // is not given it twice.
        QCOMPARE(QtFileFilter("Lump Files|*.lmp||"), QString("Lump Files (*.lmp)"));
        QCOMPARE(QtFileFilter(""), QString());
        QCOMPARE(WithDefaultExtension("/tmp/level", "kld"), std::string("/tmp/level.kld"));
        QCOMPARE(WithDefaultExtension("/tmp/level.map", "kld"), std::string("/tmp/level.map"));
        QCOMPARE(WithDefaultExtension("/tmp/level", ""), std::string("/tmp/level"));
    }
};

QTEST_MAIN(KeldoViewTest)
#include "KeldoViewTest.moc"
