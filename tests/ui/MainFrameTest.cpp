#include "app/MainFrame.h"

#include <QAction>
#include <QMdiArea>
#include <QMenuBar>
#include <QStatusBar>
#include <QtTest>

class MainFrameTest : public QObject {
    Q_OBJECT
private slots:
    void opensTitledWindowWithMdiAreaAndExit() {
        keldo::CMainFrame frame;
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        QCOMPARE(frame.windowTitle(), QString("KELDO"));
        QVERIFY(frame.mdiArea() != nullptr);
        QVERIFY(frame.statusBar() != nullptr);
        QAction* exit = frame.findChild<QAction*>("actionExit");
        QVERIFY(exit != nullptr);
        exit->trigger();
        QVERIFY(!frame.isVisible());
    }
};

QTEST_MAIN(MainFrameTest)
#include "MainFrameTest.moc"
