// SPDX-License-Identifier: GPL-2.0-or-later
#include "document/ui/BrushAttributesDialogWidget.h"
#include "document/ui/ColourButton.h"
#include "document/ui/GroupDialogWidget.h"

#include "brushes/Brush.h"
#include "support/Fakes.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

#include "UiTestSupport.h"

using namespace keldo;

namespace {

using test::Child;
using test::Rows;
using test::TabOrder;
using test::Texts;

// The item's rectangle is in viewport coordinates, so the events go to the viewport and not to the
// list. A plain click comes first, as it does when a user double-clicks. The row must exist, since
// item() returns null for one out of range.
void DoubleClickRow(QListWidget* list, int row) {
    const QRect r = list->visualItemRect(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, r.center());
}

// Stands in for the nested attributes dialog that the group dialog asks for. The script edits the
// dialog object's values directly, and its return value plays the part of OK or Cancel.
class AttributesPrompts : public test::ScriptedPrompts {
public:
    std::function<bool(CBrushAttributesDialog&)> attributes;
    bool RunAttributesDialog(CBrushAttributesDialog& d) override {
        // Without a script the answer is false, as if the user had cancelled.
        return attributes ? attributes(d) : false;
    }
};

} // namespace

// Covers two dialogs and the colour button. Both dialogs are split into an object holding the
// values and a widget over it, so the tests look at three places in turn: the controls, the dialog
// object, and the brush or groups behind it. What matters is when a change moves from one to the
// next: on Apply, on a change of selection, or on OK.
class GroupAndAttributesDialogsTest : public QObject {
    Q_OBJECT
private slots:
    void attributesShowsItsControlsAndDegrees() {
        CKeldoBrush brush;
        // Stored rotation is not in degrees: 2048 units show as 90, so a full turn is 8192. The
        // first component is the yaw.
        brush.rotation[0] = {2048, 0, 0};
        brush.position[0] = {16, 32, 48};
        brush.name = "metal";
        CBrushAttributesDialog values(brush);
        CBrushAttributesDialogWidget d(values);
        QCOMPARE(d.windowTitle(), QString("Brush Attributes"));
        const QStringList texts = Texts(&d);
        for (const char* t : {"Position", "Rotation", "Scale", "Shear", "Name", "X", "Y", "Z", "Yaw", "Pitch",
                              "Roll", "Apply", "Cancel", "Reset All"})
            QVERIFY2(texts.contains(t), t);
        // count() compares whole strings, so Reset All is not included. The four belong to
        // position, rotation, scale and shear.
        QCOMPARE(texts.count("Reset"), 4);
        QCOMPARE(Child<QLineEdit>(&d, "yaw")->text(), QString("90"));
        QCOMPARE(Child<QLineEdit>(&d, "positionZ")->text(), QString("48"));
        QCOMPARE(Child<QLineEdit>(&d, "scaleY")->text(), QString("1"));
        QCOMPARE(Child<QLineEdit>(&d, "name")->text(), QString("metal"));
        QVERIFY(Child<QPushButton>(&d, "apply")->isDefault());
        // The order goes group by group, with each group's three boxes followed by its own reset
        // button.
        QCOMPARE(TabOrder(&d, Child<QWidget>(&d, "positionX")),
                 QStringList({"positionX",  "positionY",  "positionZ",     "resetPosition", "yaw",
                              "pitch",      "roll",       "resetRotation", "scaleX",        "scaleY",
                              "scaleZ",     "resetScale", "shearX",        "shearY",        "shearZ",
                              "resetShear", "name",       "apply",         "cancel",        "resetAll"}));
    }

    void attributesApplyResetsAndRefusals() {
        CKeldoBrush brush;
        // A scale other than 1 is needed for the reset below to have a visible effect.
        brush.scale[0] = {2, 2, 2};
        CBrushAttributesDialog values(brush);
        CBrushAttributesDialogWidget d(values);
        QStringList messages;
        d.showMessage = [&](const QString& m) { messages << m; };
        // The window is shown, exposed and activated because QApplication::focusWidget(), checked
        // further down, reports a widget only in the active window.
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        d.activateWindow();

        // Reset takes what was typed first, then resets only its group.
        Child<QLineEdit>(&d, "positionX")->setText("100");
        Child<QPushButton>(&d, "resetScale")->click();
        // The scale box goes from 2 to 1. Had the typed 100 not been taken in before the boxes
        // were refreshed, positionX would be back at 0.
        QCOMPARE(Child<QLineEdit>(&d, "scaleX")->text(), QString("1"));
        QCOMPARE(Child<QLineEdit>(&d, "positionX")->text(), QString("100"));

        // A text that is not a number keeps the dialog open with the message, focus in the box.
        Child<QLineEdit>(&d, "pitch")->setText("ten");
        Child<QPushButton>(&d, "apply")->click();
        QCOMPARE(messages, QStringList({"Please enter a number."}));
        QVERIFY(d.isVisible());
        QCOMPARE(QApplication::focusWidget(), Child<QLineEdit>(&d, "pitch"));

        Child<QLineEdit>(&d, "pitch")->setText("45");
        Child<QLineEdit>(&d, "name")->setText("wood");
        Child<QPushButton>(&d, "apply")->click();
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(values.position, (Vector3{100, 0, 0}));
        // The components are in the order yaw, pitch, roll, so 45 typed as pitch lands in the
        // second one.
        QCOMPARE(values.rotationDegrees, (Vector3{0, 45, 0}));
        QCOMPARE(values.scale, (Vector3{1, 1, 1}));
        QCOMPARE(values.name, std::string("wood"));
        // Accepting the widget fills only the values object; this call carries them to the brush.
        // The 45 degrees become 45 * 8192 / 360 = 1024 units.
        values.Apply(brush);
        QCOMPARE(brush.rotation[0].y, 1024.0);

        // Reset All shows the neutral values; the brush changes only through Apply.
        CBrushAttributesDialog again(brush);
        CBrushAttributesDialogWidget d2(again);
        Child<QPushButton>(&d2, "resetAll")->click();
        QCOMPARE(Child<QLineEdit>(&d2, "positionX")->text(), QString("0"));
        QCOMPARE(Child<QLineEdit>(&d2, "pitch")->text(), QString("0"));
        // The boxes showed zeros after Reset All, yet the brush still has its position of 100,
        // because Apply() was not called for this second dialog.
        Child<QPushButton>(&d2, "cancel")->click();
        QCOMPARE(d2.result(), int(QDialog::Rejected));
        QCOMPARE(brush.position[0], (Vector3{100, 0, 0}));
    }

    void groupDialogShowsItsControls() {
        // A default group supplies what is checked below: the name Unnamed Group, visible, and
        // red. There is no brush list, so the null pointer is passed.
        std::vector<CBGroup> groups(1);
        CGroupDialog dialog(groups, nullptr, 0);
        // Called before the widget is built over the dialog, as in the other group tests.
        dialog.Open();
        test::ScriptedPrompts prompts;
        CGroupDialogWidget d(dialog, prompts);
        QCOMPARE(d.windowTitle(), QString("Group Attributes"));
        const QStringList texts = Texts(&d);
        for (const char* t : {"Groups", "Current Group Attributes", "Brushes in Group", "Name", "Colour",
                              "Group Visible", "OK", "Cancel"})
            QVERIFY2(texts.contains(t), t);
        QVERIFY(Child<QPushButton>(&d, "visible")->isCheckable());
        QVERIFY(Child<QPushButton>(&d, "ok")->isDefault());
        QCOMPARE(TabOrder(&d, d.groupList()),
                 QStringList({"groups", "name", "colour", "visible", "brushes", "ok", "cancel"}));
        QCOMPARE(Rows(d.groupList()), QStringList({"Unnamed Group [X]"}));
        QCOMPARE(d.groupList()->currentRow(), 0);
        QCOMPARE(Child<QLineEdit>(&d, "name")->text(), QString("Unnamed Group"));
        QCOMPARE(d.colourButton()->colour(), kRed);
    }

    void groupDialogStoresOnSelectionChangeAndTogglesOnDoubleClick() {
        // The list is sorted by name, so rows are not group indices: row 0 is Floor, which is
        // groups[1], and row 1 is walls, which is groups[0]. The dialog is opened on group 0,
        // hence current row 1.
        std::vector<CBGroup> groups(2);
        groups[0].gName = "walls";
        groups[1].gName = "Floor";
        CKeldoBrush brush;
        // The brush refers to its group by index, which is why it is listed under walls and not
        // under Floor.
        brush.group = 0;
        brush.name = "stone";
        CGroupDialog dialog(groups, &brush, 0);
        dialog.Open();
        AttributesPrompts prompts;
        // The first chooser answers blue, the second is cancelled.
        prompts.colours = {kBlue, std::nullopt};
        CGroupDialogWidget d(dialog, prompts);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        QCOMPARE(Rows(d.groupList()), QStringList({"Floor [X]", "walls [X]"}));
        QCOMPARE(d.groupList()->currentRow(), 1);
        QCOMPARE(Rows(d.brushList()), QStringList({"stone"}));

        // The chooser's colour becomes the button's; a cancelled chooser keeps it.
        d.colourButton()->click();
        QCOMPARE(d.colourButton()->colour(), kBlue);
        d.colourButton()->click();
        QCOMPARE(d.colourButton()->colour(), kBlue);

        Child<QLineEdit>(&d, "name")->setText("Walls");
        d.groupList()->setCurrentRow(0); // stores group 0, shows group 1
        // The new name and colour reach the group as soon as another row is selected, before any
        // OK. The boxes then show Floor, which has no brushes.
        QCOMPARE(groups[0].gName, std::string("Walls"));
        QCOMPARE(groups[0].gCol, kBlue);
        QCOMPARE(Child<QLineEdit>(&d, "name")->text(), QString("Floor"));
        QVERIFY(Rows(d.brushList()).isEmpty());

        // Row 0 is groups[1], so that group's flag goes from 1 to 0. The mark in the list and the
        // visible button must both follow, since the toggled group is also the one being shown.
        DoubleClickRow(d.groupList(), 0);
        QCOMPARE(groups[1].gVis, 0);
        QCOMPARE(Rows(d.groupList()), QStringList({"Floor [ ]", "Walls [X]"}));
        QVERIFY(!Child<QPushButton>(&d, "visible")->isChecked());

        // Back on the walls, a double click in the brush list edits that brush.
        d.groupList()->setCurrentRow(1);
        // The script has to be in place before the double click, which asks for the attributes
        // dialog straight away. Returning true lets the new name through to the brush and into the
        // list.
        prompts.attributes = [](CBrushAttributesDialog& a) {
            a.name = "brick";
            return true;
        };
        DoubleClickRow(d.brushList(), 0);
        QCOMPARE(brush.name, std::string("brick"));
        QCOMPARE(Rows(d.brushList()), QStringList({"brick"}));

        // This text is still only in the box when the dialog is cancelled, so it is dropped. Walls
        // was stored earlier by the change of selection and stays, because cancelling does not
        // undo what has already been stored.
        Child<QLineEdit>(&d, "name")->setText("not kept");
        Child<QPushButton>(&d, "cancel")->click();
        QCOMPARE(d.result(), int(QDialog::Rejected));
        dialog.Cancel();
        QCOMPARE(groups[0].gName, std::string("Walls"));
        QCOMPARE(dialog.Result(), 0);
    }

    // Here the selection does not change, so the edits can reach the group only by way of OK. The
    // group starts visible, so one click on the button turns it off and gVis ends as 0.
    void groupDialogOkStoresTheFields() {
        std::vector<CBGroup> groups(1);
        CGroupDialog dialog(groups, nullptr, 0);
        dialog.Open();
        test::ScriptedPrompts prompts;
        CGroupDialogWidget d(dialog, prompts);
        Child<QLineEdit>(&d, "name")->setText("Stairs");
        Child<QPushButton>(&d, "visible")->click();
        Child<QPushButton>(&d, "ok")->click();
        QCOMPARE(d.result(), int(QDialog::Accepted));
        dialog.Ok();
        QCOMPARE(groups[0].gName, std::string("Stairs"));
        QCOMPARE(groups[0].gVis, 0);
    }

    void colourButtonIsFilledWithItsColour() {
        CColourButton b;
        b.resize(60, 20);
        // This is the colour a new button has before one is set. Its red and blue parts are equal,
        // so it would look the same with the two swapped; the pure blue below would not.
        QCOMPARE(b.colour(), Colour(0xFF00FF));
        b.setColour(kBlue);
        const QImage image = b.grab().toImage();
        // The middle is found from the image's own size and not from 60 x 20, because grab() gives
        // a larger image on a scaled display.
        QCOMPARE(image.pixelColor(image.width() / 2, image.height() / 2), QColor(0, 0, 255));
    }
};

QTEST_MAIN(GroupAndAttributesDialogsTest)
#include "GroupAndAttributesDialogsTest.moc"
