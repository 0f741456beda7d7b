// SPDX-License-Identifier: GPL-2.0-or-later
#include "brushes/ui/BoxDialogWidget.h"
#include "brushes/ui/CylinderDialogWidget.h"
#include "brushes/ui/PrimitivePictureWidget.h"
#include "brushes/ui/SpheroidDialogWidget.h"
#include "brushes/ui/StaircaseDialogWidget.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

#include "UiTestSupport.h"

using namespace keldo;

namespace {

using test::Child;
using test::ClickInNextModal;
using test::TabOrder;
using test::Texts;

// Collects the field texts in the order edits() gives them, the same order the tests use when they
// index a field. For the box that is topX, topZ, bottomX, bottomZ, height, wallThickness, so
// edits()[3] is bottomZ.
QStringList EditTexts(CNumberFieldDialog& d) {
    QStringList out;
    for (QLineEdit* e : d.edits())
        out << e->text();
    return out;
}

} // namespace

// Each dialog is built on a values struct that it keeps hold of: the fields start from the struct,
// and an accepted OK writes them back to it. The struct therefore has to outlive the dialog. The
// tests reach buttons by object name and number fields by position, so renaming a control or
// moving a field in the dialog means changing them here too.
class PrimitiveDialogsTest : public QObject {
    Q_OBJECT
private slots:
    void boxShowsItsControlsInOrder() {
        BoxValues values;
        CBoxDialogWidget d(values);
        QCOMPARE(d.windowTitle(), QString("Create Box"));
        const QStringList texts = Texts(&d);
        for (const char* t : {"Top", "Bottom", "X Size", "Z Size", "Y Size", "Wall Thickness", "Solid",
                              "Hollow", "OK", "Cancel", "Defaults"})
            QVERIFY2(texts.contains(t), t);
        // The top and the bottom each have an "X Size" label. The loop above would pass with just
        // one of them, so the count is checked as well.
        QCOMPARE(texts.count("X Size"), 2);
        QCOMPARE(EditTexts(d), QStringList({"128", "128", "128", "128", "128", "16"}));
        QVERIFY(Child<QRadioButton>(&d, "solid")->isChecked());
        QVERIFY(Child<QPushButton>(&d, "ok")->isDefault());
        QCOMPARE(d.picture()->size(), QSize(130, 130)); // 128 inside a one-pixel frame
        // The names are listed as focus moves on from the first field. They are the same object
        // names Child() looks controls up by.
        QCOMPARE(TabOrder(d.edits()[0]),
                 QStringList({"topX", "topZ", "bottomX", "bottomZ", "height", "wallThickness", "solid",
                              "hollow", "ok", "cancel", "defaults"}));
    }

    void boxRoundTripsAndSwitchesPicture() {
        BoxValues values;
        values.hollow = true;
        // 0.25 has an exact binary value, so the text expected below needs no rounding.
        values.topX = 0.25;
        CBoxDialogWidget d(values);
        QCOMPARE(d.picture()->picture(), PrimitivePicture::HollowBox);
        QVERIFY(Child<QRadioButton>(&d, "hollow")->isChecked());
        QCOMPARE(d.edits()[0]->text(), QString("0.25"));
        // The picture has to change on the click itself, before OK is pressed.
        Child<QRadioButton>(&d, "solid")->click();
        QCOMPARE(d.picture()->picture(), PrimitivePicture::SolidBox);
        // A negative size is accepted here: -40 passes the dialog's check and reaches bottomZ with
        // its sign.
        d.edits()[3]->setText("-40");
        d.edits()[5]->setText("8");
        Child<QPushButton>(&d, "ok")->click();
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(values.bottomZ, -40.0);
        QCOMPARE(values.wallThickness, 8.0);
        QCOMPARE(values.hollow, false);
    }

    // A refused OK must leave three things in place: the dialog stays open, the focus goes to the
    // field at fault, and the caller's struct keeps its old value.
    void notANumberKeepsTheDialogOpenOnTheField() {
        BoxValues values;
        CBoxDialogWidget d(values);
        QStringList messages;
        d.showMessage = [&](const QString& m) { messages << m; };
        d.show();
        // QApplication::focusWidget() answers only for the active window, so the dialog has to be
        // on screen and activated before the focus check below means anything.
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        d.activateWindow();
        d.edits()[4]->setText("tall");
        Child<QPushButton>(&d, "ok")->click();
        QCOMPARE(messages, QStringList({"Please enter a number."}));
        QVERIFY(d.isVisible());
        // Rejected is 0, which is also the result a dialog has before anyone answers it. The
        // isVisible() check above is what tells "still open" from "cancelled".
        QCOMPARE(d.result(), int(QDialog::Rejected));
        QCOMPARE(QApplication::focusWidget(), d.edits()[4]);
        QCOMPARE(values.height, 128.0);
    }

    // The arrow keys choose a radio button without a mouse click, and the picture must follow that
    // route as well.
    void arrowKeysSwitchThePictureToo() {
        SpheroidValues values;
        CSpheroidDialogWidget d(values);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        d.activateWindow();
        QRadioButton* solid = Child<QRadioButton>(&d, "solid");
        // Qt moves on from the radio button that has the focus, so solid needs it before the key
        // is sent.
        solid->setFocus();
        QTest::keyClick(solid, Qt::Key_Right);
        QVERIFY(Child<QRadioButton>(&d, "hollow")->isChecked());
        QCOMPARE(d.picture()->picture(), PrimitivePicture::HollowSpheroid);
    }

    void boxDefaultsAndCancel() {
        BoxValues values;
        values.height = 5;
        values.hollow = true;
        CBoxDialogWidget d(values);
        d.edits()[0]->setText("77");
        // Defaults brings back the dialog's own starting values and not those it was opened with:
        // the height returns to 128 although the struct said 5, and hollow goes back to solid.
        Child<QPushButton>(&d, "defaults")->click();
        QCOMPARE(EditTexts(d), QStringList({"128", "128", "128", "128", "128", "16"}));
        QVERIFY(Child<QRadioButton>(&d, "solid")->isChecked());
        QCOMPARE(d.picture()->picture(), PrimitivePicture::SolidBox);
        Child<QPushButton>(&d, "cancel")->click();
        QCOMPARE(d.result(), int(QDialog::Rejected));
    }

    void spheroidControlsRangesAndPicture() {
        SpheroidValues values;
        CSpheroidDialogWidget d(values);
        QCOMPARE(d.windowTitle(), QString("Create Spheroid"));
        const QStringList texts = Texts(&d);
        for (const char* t : {"X Size", "Y Size", "Z Size", "Vertical Stripes", "Horizontal Stripes",
                              "Wall Thickness", "Solid", "Hollow", "OK", "Cancel", "Defaults"})
            QVERIFY2(texts.contains(t), t);
        QCOMPARE(EditTexts(d), QStringList({"256", "256", "256", "8", "4", "16"}));
        QCOMPARE(TabOrder(d.edits()[0]),
                 QStringList({"xSize", "ySize", "zSize", "verticalBands", "horizontalBands", "wallThickness",
                              "solid", "hollow", "ok", "cancel", "defaults"}));
        QCOMPARE(d.picture()->picture(), PrimitivePicture::SolidSpheroid);
        Child<QRadioButton>(&d, "hollow")->click();
        QCOMPARE(d.picture()->picture(), PrimitivePicture::HollowSpheroid);

        QStringList messages;
        d.showMessage = [&](const QString& m) { messages << m; };
        // Field 3 is verticalBands, shown to the user as "Vertical Stripes". 101 is one above the
        // largest allowed value, so this tests the upper edge of the range 3 to 100.
        d.edits()[3]->setText("101");
        Child<QPushButton>(&d, "ok")->click();
        QCOMPARE(messages, QStringList({"Please enter an integer between 3 and 100."}));
        QCOMPARE(d.result(), int(QDialog::Rejected));
        // The same dialog is used again, which shows that a refused OK does not stop a corrected
        // value from being accepted.
        d.edits()[3]->setText("12");
        Child<QPushButton>(&d, "ok")->click();
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(values.verticalBands, 12);
        QCOMPARE(values.hollow, 1);
    }

    void cylinderControlsAndRoundTrip() {
        CylinderValues values;
        // The type is a number that picks the radio button: 1 checks hollow here, and choosing
        // ring gives 2 at the end of the test.
        values.type = 1;
        CCylinderDialogWidget d(values);
        QCOMPARE(d.windowTitle(), QString("Create Cylinder"));
        const QStringList texts = Texts(&d);
        for (const char* t : {"Top of Cylinder", "Bottom of Cylinder", "Misc", "X Offset", "Z Offset",
                              "Y Size", "Stripes", "Wall Thickness", "Solid", "Hollow", "Ring", "Defaults"})
            QVERIFY2(texts.contains(t), t);
        // In field order: top size 128 by 128 with offsets 0 and 0, the same four for the bottom,
        // then height 512, 6 stripes and a wall of 16.
        QCOMPARE(EditTexts(d),
                 QStringList({"128", "128", "0", "0", "128", "128", "0", "0", "512", "6", "16"}));
        QCOMPARE(TabOrder(d.edits()[0]),
                 QStringList({"topXSize", "topZSize", "topXOffset", "topZOffset", "bottomXSize",
                              "bottomZSize", "bottomXOffset", "bottomZOffset", "height", "stripes",
                              "wallThickness", "solid", "hollow", "ring", "ok", "cancel", "defaults"}));
        QVERIFY(Child<QRadioButton>(&d, "hollow")->isChecked());
        QCOMPARE(d.picture()->picture(), PrimitivePicture::Cylinder);

        QStringList messages;
        d.showMessage = [&](const QString& m) { messages << m; };
        // Field 10 is wallThickness, and 0 lies just below its lower limit of 1. The range is
        // checked although the message is worded for a number, not an integer as for the
        // spheroid's stripes.
        d.edits()[10]->setText("0");
        Child<QPushButton>(&d, "ok")->click();
        QCOMPARE(messages, QStringList({"Please enter a number between 1 and 10000."}));
        // Defaults also replaces the refused 0 with 16, which is why the next OK goes through and
        // the thickness reads 16 below. Ring is chosen after this step because Defaults selects
        // solid.
        Child<QPushButton>(&d, "defaults")->click();
        QVERIFY(Child<QRadioButton>(&d, "solid")->isChecked());
        Child<QRadioButton>(&d, "ring")->click();
        d.edits()[2]->setText("100");
        Child<QPushButton>(&d, "ok")->click();
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(values.topXOffset, 100.0);
        QCOMPARE(values.wallThickness, 16.0);
        QCOMPARE(values.type, 2);
    }

    void staircaseControlsAndRoundTrip() {
        StaircaseValues values;
        CStaircaseDialogWidget d(values);
        QCOMPARE(d.windowTitle(), QString("Create Staircase"));
        const QStringList texts = Texts(&d);
        for (const char* t : {"Height", "Width", "Length", "Number Of Stairs", "Make Ramp", "OK", "Cancel"})
            QVERIFY2(texts.contains(t), t);
        // The staircase is the one dialog of the four without a Defaults button, so its tab order
        // ends at cancel.
        QVERIFY(!texts.contains("Defaults"));
        QCOMPARE(EditTexts(d), QStringList({"128", "64", "128", "8"}));
        QCOMPARE(TabOrder(d.edits()[0]),
                 QStringList({"height", "width", "length", "stairs", "ramp", "ok", "cancel"}));
        Child<QCheckBox>(&d, "ramp")->setChecked(true);
        // The number of stairs is not limited to whole numbers in this dialog: 7.9 is accepted and
        // stored as 7.9, neither cut to 7 nor rounded to 8.
        d.edits()[3]->setText("7.9");
        Child<QPushButton>(&d, "ok")->click();
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(values.stairs, 7.9);
        QVERIFY(values.ramp);
    }

    void runnersAnswerOkAndCancel() {
        BoxValues box;
        // The click is arranged before the dialog is run, because the run call returns only after
        // its dialog has been answered. Each call serves the one dialog that follows it.
        ClickInNextModal("ok");
        QVERIFY(RunBoxDialogQt(nullptr, box));
        SpheroidValues spheroid;
        ClickInNextModal("cancel");
        QVERIFY(!RunSpheroidDialogQt(nullptr, spheroid));
        CylinderValues cylinder;
        ClickInNextModal("ok");
        QVERIFY(RunCylinderDialogQt(nullptr, cylinder));
        StaircaseValues stairs;
        ClickInNextModal("cancel");
        QVERIFY(!RunStaircaseDialogQt(nullptr, stairs));
    }
};

// Creates the application object that widgets need and runs every private slot above as a test.
// The moc include comes after the class because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(PrimitiveDialogsTest)
#include "PrimitiveDialogsTest.moc"
