#include "views/ui/KeldoView.h"
#include "app/QtPrompts.h"
#include "document/CommandIds.h"

#include <QApplication>
#include <QCursor>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QtTest>

using namespace keldo;

namespace {

// Keeps the mode and the move steps a view hands on.
class StepTarget : public EditingTarget {
public:
    int mode = cmd::kModeMoveRotate;
    int before = cmd::kModeCamera;
    bool show = true;
    QList<QVector3D> moves;
    int ends = 0, boxes = 0;

    int Mode() const override { return mode; }
    void SetMode(int m) override { mode = m; }
    int ModeBeforeCamera() const override { return before; }
    void SetModeBeforeCamera(int m) override { before = m; }
    bool ShowBrush() const override { return show; }
    void SetShowBrush(bool s) override { show = s; }
    bool AnySelected() const override { return false; }
    void MoveStep(double a, double b, double c) override { moves << QVector3D(a, b, c); }
    void RotateStep(double, double, double) override {}
    void ScaleStep(double, double, double) override {}
    void ShearStep(double, double, double) override {}
    void EndMove() override { ++ends; }
    void EndRotate() override {}
    void EndScale() override {}
    void EndShear() override {}
    void MoveCurrentEntity(double, double, double) override {}
    void EndEntityMove() override {}
    void PickEntity(const Point&) override {}
    void BoxSelect(const Rect&, bool) override { ++boxes; }
    void PickBrush(const Point&) override {}
    void ResetCurrent() override {}
    void DeleteSelected() override {}
    void ChangeGridSize(bool) override {}
    void RedrawAllViews() override {}
};

void SendMouse(QWidget* w, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held, QPoint local) {
    QMouseEvent e(type, QPointF(local), QPointF(w->mapToGlobal(local)), button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

} // namespace

class KeldoViewTest : public QObject {
    Q_OBJECT
private slots:
    void relativeDragHidesCursorStepsAndPutsItBack() {
        StepTarget target;
        QMdiSubWindow frame;
        auto* view = new CKELDOView(target, &frame);
        frame.setWidget(view);
        view->SetViewType(cmd::kViewTop);
        QCOMPARE(frame.windowTitle(), QString("-Top View-"));
        frame.resize(300, 200);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));

        const QPoint start(100, 80);
        QCursor::setPos(view->mapToGlobal(start));
        SendMouse(view, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, start);
        QVERIFY(QWidget::mouseGrabber() == view);
        QVERIFY(QGuiApplication::overrideCursor() != nullptr);
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::BlankCursor);

        // Ten pixels to the right: the brush is moved toward +X by the subtracted delta.
        QCursor::setPos(view->mapToGlobal(start + QPoint(10, 0)));
        SendMouse(view, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, start + QPoint(10, 0));
        QCOMPARE(target.moves, QList<QVector3D>{QVector3D(-10, 0, 0)});
        QCOMPARE(QCursor::pos(), view->mapToGlobal(start));

        SendMouse(view, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, start);
        QCOMPARE(target.ends, 1);
        QVERIFY(QWidget::mouseGrabber() == nullptr);
        QVERIFY(QGuiApplication::overrideCursor() == nullptr);
    }

    void boxToolShowsItsFrameWhileDragging() {
        StepTarget target;
        target.mode = cmd::kModeSelectBox;
        CKELDOView view(target);
        view.resize(200, 200);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        SendMouse(&view, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, QPoint(20, 30));
        SendMouse(&view, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, QPoint(60, 10));
        QCOMPARE(view.dragFrame(), QRect(QPoint(20, 10), QPoint(60, 30)));
        SendMouse(&view, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, QPoint(60, 10));
        QCOMPARE(target.boxes, 1);
        QVERIFY(view.dragFrame().isNull());
        QVERIFY(QGuiApplication::overrideCursor() == nullptr);
    }

    void padKeysAndMiddleButton() {
        StepTarget target;
        CKELDOView view(target);
        view.show();
        SendMouse(&view, QEvent::MouseButtonRelease, Qt::MiddleButton, Qt::NoButton, QPoint(5, 5));
        QCOMPARE(target.mode, cmd::kModeCamera);
        QTest::keyClick(&view, Qt::Key_Space);
        QCOMPARE(target.mode, cmd::kModeMoveRotate);
    }

    void fileFilterAndDefaultExtension() {
        QCOMPARE(QtFileFilter("Map Files (*.map)|*.map|All Files (*.*)|*.*||"),
                 QString("Map Files (*.map);;All Files (*)"));
        QCOMPARE(QtFileFilter("Lump Files|*.lmp||"), QString("Lump Files (*.lmp)"));
        QCOMPARE(QtFileFilter(""), QString());
        QCOMPARE(WithDefaultExtension("/tmp/level", "kld"), std::string("/tmp/level.kld"));
        QCOMPARE(WithDefaultExtension("/tmp/level.map", "kld"), std::string("/tmp/level.map"));
        QCOMPARE(WithDefaultExtension("/tmp/level", ""), std::string("/tmp/level"));
    }
};

QTEST_MAIN(KeldoViewTest)
#include "KeldoViewTest.moc"
