// SPDX-License-Identifier: GPL-2.0-or-later
#include "views/ui/GridSettingsDialogWidget.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include "UiTestSupport.h"

using namespace keldo;

namespace {

using test::Child;
using test::ClickInNextModal;
using test::TabOrder;

} // namespace

// The first two slots drive the widget directly, checking what it shows and how it validates and
// writes back to the CGridSettingsDialog it was given. The last runs the modal helper to check its
// return value. Widget tests need no event loop here because click() and setText() act at once.
class GridSettingsDialogTest : public QObject {
    Q_OBJECT
private slots:
    void showsControlsInOrder() {
        CGridSettingsDialog v;
        v.gridSize = 64;
        v.rotationSnapDegrees = 15;
        v.useRotationSnap = 1;
        CGridSettingsDialogWidget d(v);
        QCOMPARE(d.windowTitle(), QString("Grid Settings"));
        // Label texts and group box titles go into one list, and the check is for presence, so
        // further labels do no harm. A missing text is named in the failure message.
        QStringList texts;
        for (QLabel* l : d.findChildren<QLabel*>())
            texts << l->text();
        for (QGroupBox* g : d.findChildren<QGroupBox*>())
            texts << g->title();
        for (const char* t : {"Grid", "Rotation", "Grid Size", "Rotation Snap Degrees"})
            QVERIFY2(texts.contains(t), t);
        QCOMPARE(Child<QLineEdit>(&d, "gridSize")->text(), QString("64"));
        QCOMPARE(Child<QLineEdit>(&d, "rotationSnapDegrees")->text(), QString("15"));
        QCOMPARE(Child<QCheckBox>(&d, "showFineGrid")->text(), QString("Show Fine Grid"));
        // showCoarseGrid was left at its default and shows unchecked, while useRotationSnap was
        // set to 1 and shows checked.
        QVERIFY(!Child<QCheckBox>(&d, "showCoarseGrid")->isChecked());
        QVERIFY(Child<QCheckBox>(&d, "useRotationSnap")->isChecked());
        QVERIFY(Child<QPushButton>(&d, "ok")->isDefault());

        QCOMPARE(TabOrder(Child<QLineEdit>(&d, "gridSize")),
                 QStringList({"gridSize", "grid4", "grid8", "grid16", "grid32", "grid64", "showFineGrid",
                              "showCoarseGrid", "rotationSnapDegrees", "rotation15", "rotation30",
                              "rotation45", "rotation60", "useRotationSnap", "ok", "cancel"}));
    }

    void presetsAndOkRoundTrip() {
        CGridSettingsDialog v;
        v.gridSize = 64;
        v.rotationSnapDegrees = 15;
        CGridSettingsDialogWidget d(v);
        QStringList messages;
        // The hook is replaced before the first click, so refusals are collected in the list
        // instead of being shown to a user.
        d.showMessage = [&](const QString& m) { messages << m; };
        // 3000 lies outside 1 to 2500. The message comes when a preset is pressed, even one for
        // the other field: the grid box falls back to the stored 64, and the rotation preset still
        // puts in 60.
        Child<QLineEdit>(&d, "gridSize")->setText("3000");
        Child<QPushButton>(&d, "rotation60")->click();
        QCOMPARE(messages, QStringList({"Please enter a number between 1 and 2500."}));
        QCOMPARE(Child<QLineEdit>(&d, "rotationSnapDegrees")->text(), QString("60"));
        QCOMPARE(Child<QLineEdit>(&d, "gridSize")->text(), QString("64"));
        Child<QPushButton>(&d, "grid16")->click();
        QCOMPARE(Child<QLineEdit>(&d, "gridSize")->text(), QString("16"));
        Child<QCheckBox>(&d, "showCoarseGrid")->setChecked(true);

        // Zero is refused on ok, which brings the second message. Since the count is exactly 2,
        // the grid16 preset in between raised none. The result stays Rejected, the value a QDialog
        // starts with, so this shows that the dialog was not accepted.
        Child<QLineEdit>(&d, "rotationSnapDegrees")->setText("0");
        Child<QPushButton>(&d, "ok")->click();
        QCOMPARE(messages.size(), 2);
        QCOMPARE(d.result(), int(QDialog::Rejected));
        // A fraction is accepted. After ok the values are read from v itself: 16 from the preset,
        // 7.5 as typed and 1 for the ticked box.
        Child<QLineEdit>(&d, "rotationSnapDegrees")->setText("7.5");
        Child<QPushButton>(&d, "ok")->click();
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(v.gridSize, 16.0);
        QCOMPARE(v.rotationSnapDegrees, 7.5);
        QCOMPARE(v.showCoarseGrid, 1);
    }

    void runnerAnswersOkAndCancel() {
        CGridSettingsDialog v;
        v.gridSize = 64;
        v.rotationSnapDegrees = 15;
        for (const char* button : {"ok", "cancel"}) {
            // The click is arranged first because the runner blocks until its dialog closes. The
            // runner answers true for ok and false for cancel.
            ClickInNextModal(button);
            QCOMPARE(RunGridSettingsDialogQt(nullptr, v), QString(button) == "ok");
        }
    }
};

QTEST_MAIN(GridSettingsDialogTest)
#include "GridSettingsDialogTest.moc"
