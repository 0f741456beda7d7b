// SPDX-License-Identifier: GPL-2.0-or-later
#include "csg/ui/BspManagerDialogWidget.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include "UiTestSupport.h"

using namespace keldo;

namespace {

// Counts the window-system events (stood in for by a posted one) a widget is given.
const QEvent::Type kExposed = static_cast<QEvent::Type>(QEvent::User + 1);
// Installed as an event filter on the dialog, it tallies the kExposed events on their way there.
// The tests read the tally inside the rebuild callback, so a count of one shows that the event was
// delivered before the rebuild returned.
class EventCounter : public QObject {
public:
    int delivered = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == kExposed)
            ++delivered;
        // False passes the event on, so counting does not change what the dialog does with it.
        return false;
    }
};

using test::Child;
using test::ClickInNextModal;
using test::TabOrder;

} // namespace

// Drives the dialog through its widgets, with a lambda in place of the real rebuild so that a test
// can look at the window while the rebuild is under way.
class BspManagerDialogTest : public QObject {
    Q_OBJECT
private slots:
    void showsStatisticsAndControls() {
        CConstructiveBsp world;
        world.insertedCount = 6;
        world.nodeCount = 6;
        world.totalCount = 6;
        // A negative count must reach its field with the sign kept.
        world.splitCount = -2;
        // This case presses no rebuild button, so no callback is needed.
        CBspManagerDialog dialog(world, nullptr);
        CBspManagerDialogWidget d(dialog);
        QCOMPARE(d.windowTitle(), QString("BSP Manager"));
        QStringList labels;
        for (QLabel* l : d.findChildren<QLabel*>())
            labels << l->text();
        for (const char* t : {"Original Polygons", "Splits", "Total Polygons", "Nodes", "CoPlanar Nodes"})
            QVERIFY2(labels.contains(t), t);
        const std::pair<const char*, const char*> fields[] = {{"originalPolygons", "6"},
                                                              {"splits", "-2"},
                                                              {"totalPolygons", "6"},
                                                              {"nodes", "6"},
                                                              {"coplanarNodes", "0"}};
        // The pointer is checked before it is used, so a missing field ends the test with its name
        // instead of a crash.
        for (auto [name, text] : fields) {
            QLineEdit* e = Child<QLineEdit>(&d, name);
            QVERIFY2(e, name);
            QCOMPARE(e->text(), QString(text));
            QVERIFY(e->isReadOnly());
        }
        QCOMPARE(Child<QCheckBox>(&d, "water")->text(), QString("Build Water Brushes"));
        QVERIFY(!Child<QCheckBox>(&d, "water")->isChecked());
        QCOMPARE(Child<QPushButton>(&d, "rebuildQuick")->text(), QString("Rebuild Quick"));
        QCOMPARE(Child<QPushButton>(&d, "rebuildOptimal")->text(), QString("Rebuild Optimal"));
        QVERIFY(Child<QPushButton>(&d, "ok")->isDefault());
        QVERIFY(Child<QPushButton>(&d, "cancel"));
        // The walk starts at the first statistic: the read-only fields stay in the tab chain,
        // ahead of the controls.
        QCOMPARE(TabOrder(Child<QLineEdit>(&d, "originalPolygons")),
                 QStringList({"originalPolygons", "splits", "totalPolygons", "nodes", "coplanarNodes",
                              "water", "rebuildQuick", "rebuildOptimal", "ok", "cancel"}));
        // A child of a hidden window reports isVisible() as false whatever its own state, so the
        // dialog must be on screen before the check on the progress bar means anything.
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        QVERIFY(!d.progressBar()->isVisible());
    }

    void rebuildRunsInsideTheDialogRepaintingThenCloses() {
        CConstructiveBsp world;
        bool ranOptimal = false, water = false, barShown = false, stayedOpen = false;
        int deliveredDuringRebuild = 0;
        EventCounter counter;
        CBspManagerDialogWidget* widget = nullptr;
        // The callback runs inside click(), and a QVERIFY here would leave just the lambda. It
        // therefore records what it sees in locals, which the test checks afterwards.
        CBspManagerDialog dialog(world, [&](CBspManagerDialog::Rebuild kind, Progress* progress, bool w) {
            ranOptimal = kind == CBspManagerDialog::Rebuild::Optimal;
            water = w;
            barShown = widget->progressBar()->isVisible();
            widget->reject(); // Escape or the close box must not end the dialog mid-rebuild
            // As if another window had uncovered the dialog: the event must reach it before the end.
            QCoreApplication::postEvent(widget, new QEvent(kExposed));
            // The callback never runs the event loop itself, so the posted event can arrive during
            // these 160 ms only if Step serves it.
            for (int i = 0; i < 4; ++i) {
                QTest::qSleep(40);
                progress->Step();
            }
            stayedOpen = widget->isVisible();
            deliveredDuringRebuild = counter.delivered;
        });
        CBspManagerDialogWidget d(dialog);
        // The dialog object is made before its widget, so the callback reaches the widget through
        // this pointer, which must be set before the click.
        widget = &d;
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        QCoreApplication::processEvents();
        d.installEventFilter(&counter);
        Child<QCheckBox>(&d, "water")->setChecked(true);
        // Returns when the rebuild is over and the dialog has closed.
        Child<QPushButton>(&d, "rebuildOptimal")->click();
        QVERIFY(ranOptimal);
        QVERIFY(water);
        QCOMPARE(dialog.water, 1);
        QVERIFY(barShown);
        QVERIFY(stayedOpen);
        QVERIFY2(deliveredDuringRebuild == 1, "the window is served while the rebuild runs");
        // Four steps bring the bar to 40, and the value outlasts the closing of the dialog.
        QCOMPARE(d.progressBar()->value(), 40);
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QVERIFY(!d.isVisible());
    }

    // The window behind the dialog (the level's views) is not painted while the rebuild runs,
    // though the dialog is served, and it paints again once the rebuild is over.
    void windowBehindIsNotPaintedDuringTheRebuild() {
        class Painted : public QWidget {
        public:
            int paints = 0;
            void paintEvent(QPaintEvent*) override { ++paints; }
        } behind;
        behind.resize(300, 200);
        behind.show();
        QVERIFY(QTest::qWaitForWindowExposed(&behind));
        // Starts at -1 so that the 0 expected below can come only from a callback that ran.
        int paintsDuringRebuild = -1, deliveredDuringRebuild = 0;
        EventCounter counter;
        CBspManagerDialogWidget* widget = nullptr;
        CConstructiveBsp world;
        CBspManagerDialog dialog(world, [&](CBspManagerDialog::Rebuild, Progress* progress, bool) {
            // Taken inside the callback, so paints caused by showing the windows are not counted.
            const int before = behind.paints;
            // update() merely asks for a paint, which would come with the next events served. The
            // kExposed event posted after it shows that events were served, so zero paints means
            // that this window was held back.
            behind.update(); // as the views are asked to when the world changes
            QCoreApplication::postEvent(widget, new QEvent(kExposed));
            for (int i = 0; i < 5; ++i) {
                QTest::qSleep(40);
                progress->Step();
            }
            paintsDuringRebuild = behind.paints - before;
            deliveredDuringRebuild = counter.delivered;
        });
        CBspManagerDialogWidget d(dialog, &behind);
        widget = &d;
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        d.installEventFilter(&counter);
        Child<QPushButton>(&d, "rebuildQuick")->click();
        QCOMPARE(deliveredDuringRebuild, 1);
        QCOMPARE(paintsDuringRebuild, 0);
        QVERIFY(behind.updatesEnabled());
        const int after = behind.paints;
        // Runs the event loop until the window paints again, or fails after a timeout.
        QTRY_VERIFY(behind.paints > after);
    }

    // The runner blocks in a modal dialog, so the click has to be arranged before the call. One
    // dialog object serves all three cases, and the rebuild count is reset for each.
    void runnerClosesWithOkCancelOrARebuild() {
        CConstructiveBsp world;
        int rebuilds = 0;
        bool quick = false;
        CBspManagerDialog dialog(world, [&](CBspManagerDialog::Rebuild kind, Progress*, bool) {
            ++rebuilds;
            quick = kind == CBspManagerDialog::Rebuild::Quick;
        });
        // A rebuild answers true, as OK does; the callback count tells the two apart.
        const struct {
            const char* button;
            bool result;
            int rebuilds;
        } cases[] = {{"cancel", false, 0}, {"ok", true, 0}, {"rebuildQuick", true, 1}};
        for (const auto& c : cases) {
            rebuilds = 0;
            ClickInNextModal(c.button);
            QCOMPARE(RunBspManagerQt(nullptr, dialog), c.result);
            QCOMPARE(rebuilds, c.rebuilds);
        }
        QVERIFY(quick);
        // The box was never ticked, so the flag is still 0 after a rebuild.
        QCOMPARE(dialog.water, 0);
    }
};

QTEST_MAIN(BspManagerDialogTest)
#include "BspManagerDialogTest.moc"
