// SPDX-License-Identifier: GPL-2.0-or-later
#include "entities/ui/EntityEditorWidget.h"

#include "definitions/DefinitionFile.h"
#include "document/Document.h"
#include "entities/ClassTable.h"
#include "entities/ui/EntityClassPane.h"
#include "support/Fakes.h"
#include "support/TestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

#include "UiTestSupport.h"

using namespace keldo;

namespace {

using test::Child;
using test::Rows;
using test::TabOrder;
using test::Texts;

// Runs the class chooser as the editor's Qt prompts would, picking a class in it.
class ChooserPrompts : public test::ScriptedPrompts {
public:
    // Class name to pick; it is read when the chooser is up, so set it before the click that opens
    // the chooser.
    QString pick;
    // Queues the pick first and then runs the real dialog, which blocks. The zero timer fires
    // inside the dialog's own event loop, when the chooser is the active modal widget, and the
    // double click there ends the dialog.
    bool RunClassnameDialog(CClassnameDialog& d) override {
        QTimer::singleShot(0, [this] {
            auto* chooser = qobject_cast<CClassnameDialogWidget*>(QApplication::activeModalWidget());
            QVERIFY(chooser);
            QListWidget* list = chooser->classList();
            QList<QListWidgetItem*> found = list->findItems(pick, Qt::MatchExactly);
            // A class is in either the plain list or the solid one, so the second is searched only
            // when the first has no match.
            if (found.empty()) {
                list = chooser->solidList();
                found = list->findItems(pick, Qt::MatchExactly);
            }
            QCOMPARE(found.size(), 1);
            const QRect r = list->visualItemRect(found[0]);
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, r.center());
        });
        return RunClassnameDialogQt(nullptr, d);
    }
};

// A document, the editor's dialog logic and scripted prompts wired together, without the main
// window. Tests fill the document, call dialog.Open() and then build the widget on the dialog.
class Editor {
public:
    // The dialog works on the document's own entity list, so what the widget edits can be checked
    // straight in doc.entities.
    Editor() {
        doc.SetPrompts(&prompts);
        dialog.document = &doc;
        dialog.entities = &doc.entities;
    }
    void AddEntity(const std::string& classname) { Add({{"classname", classname}, {"origin", "0 0 0"}}); }
    // Appends an entity with its pairs in the order given, which is the order tests later count on
    // for pair rows. ReadOrigin comes after the loop because the origin pair has to be there to be
    // read. The result serves as the index in doc.entities.
    int Add(const std::vector<std::pair<std::string, std::string>>& pairs) {
        CEntity e;
        for (const auto& [k, v] : pairs)
            e.AddPair(k, v);
        e.ReadOrigin();
        return doc.AppendEntity(e);
    }
    // Finds the row of a key in the class pane's table, or -1 if the current class has no such
    // key. The fields belong to the entity now shown, so ask again after another one is picked.
    int Field(const std::string& key) const {
        for (size_t i = 0; i < dialog.keyFields.size(); ++i)
            if (dialog.keyFields[i].Name() == key)
                return static_cast<int>(i);
        return -1;
    }
    // The order of these members matters: they are destroyed from the last to the first, so the
    // prompts and the document outlive what holds pointers to them.
    ChooserPrompts prompts;
    CKELDODoc doc;
    CEntityDialog dialog;
};

} // namespace

// Tests the entity editor and its class chooser as widgets, with clicks, typing and focus changes,
// and compares what they show with the document or the chooser underneath. Each test builds its
// own objects, so none depends on another.
class EntityEditorTest : public QObject {
    Q_OBJECT
private slots:
    void showsItsControlsInOrder() {
        Editor e;
        e.dialog.Open();
        CEntityEditorWidget d(e.dialog, e.prompts);
        QCOMPARE(d.windowTitle(), QString());
        const QStringList texts = Texts(&d);
        for (const char* t :
             {"New", "Delete", "New Entity", "New Light", "Delete Entity", "Close", "Disassociate Brushes",
              "Associate Brush Group", "Associate Selected Brushes", "Key", "Value", "Key Value Pairs",
              "Classnames", "Associations", "for angles -1=up -2=down"})
            QVERIFY2(texts.contains(t), t);
        QVERIFY(Child<QPushButton>(&d, "close")->isDefault());
        // The walk starts from the pair list, so that list comes first in the expected order.
        QCOMPARE(TabOrder(&d, d.pairList()),
                 QStringList({"pairs", "key", "value", "newPair", "deletePair", "entities", "newEntity",
                              "newLight", "deleteEntity", "close", "disassociate", "associateGroup",
                              "associateSelected", "classKeys"}));
        QVERIFY(d.entityList()->count() == 0 && d.pairList()->count() == 0);
    }

    void newLightThenEditsOnFocusLoss() {
        Editor e;
        e.AddEntity("monster_ogre");
        // Document and dialog each keep a current entity; both are set to the ogre before the
        // dialog opens.
        e.doc.currentEntity = 0;
        e.dialog.currentEntity = 0;
        e.dialog.Open();
        CEntityEditorWidget d(e.dialog, e.prompts);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        d.activateWindow();
        // The edits below are committed by focus changes, and Qt moves the keyboard focus only
        // within an active window.
        QVERIFY(QTest::qWaitForWindowActive(&d));

        // The light goes where the user looked last (editor (8, 16, 24)), shown in Quake's axes.
        e.doc.newEntityPlace = {8, 16, 24};
        Child<QPushButton>(&d, "newLight")->click();
        // Rows are sorted by class name while the document keeps its order: the light is row 0
        // here but index 1 in doc.entities.
        QCOMPARE(Rows(d.entityList()), QStringList({"light", "monster_ogre"}));
        QCOMPARE(d.entityList()->currentRow(), 0);
        // The second and third numbers change places: (8, 16, 24) in the editor is written as 8 24
        // 16.
        QCOMPARE(Rows(d.pairList()),
                 QStringList({"\"classname\" \"light\"", "\"light\" \"300\"", "\"origin\" \"8 24 16\""}));
        QCOMPARE(d.keyBox()->text(), QString("classname"));
        QCOMPARE(d.valueBox()->text(), QString("light"));

        // The class name typed takes effect when the box loses the focus: the list re-sorts and
        // keeps the same entity.
        d.valueBox()->setFocus();
        d.valueBox()->setText("zz_light");
        d.pairList()->setFocus();
        // The new name moves the entity to another row, but its index in the document stays 1.
        QCOMPARE(e.doc.entities[1].GetClassname(), std::string("zz_light"));
        QCOMPARE(Rows(d.entityList()), QStringList({"monster_ogre", "zz_light"}));
        QCOMPARE(d.entityList()->currentRow(), 1);

        // Picking a pair shows it; New adds a pair and puts the focus in the Key box.
        d.pairList()->setCurrentRow(1);
        QCOMPARE(d.keyBox()->text(), QString("light"));
        Child<QPushButton>(&d, "newPair")->click();
        // The light came with three pairs, so the new one is the fourth, at row 3.
        QCOMPARE(d.pairList()->count(), 4);
        QCOMPARE(d.pairList()->currentRow(), 3);
        QCOMPARE(QApplication::focusWidget(), d.keyBox());
        d.keyBox()->setText("style");
        Child<QPushButton>(&d, "deletePair")->setFocus(); // the key is taken before Delete runs
        QCOMPARE(e.doc.entities[1].keys[3], std::string("style"));
        Child<QPushButton>(&d, "deletePair")->click(); // the selected pair: the new one
        QCOMPARE(e.doc.entities[1].PairCount(), 3);

        // Another entity picked in the list.
        d.entityList()->setCurrentRow(0);
        QCOMPARE(e.dialog.currentEntity, 0);
        QCOMPARE(d.valueBox()->text(), QString("monster_ogre"));

        // Escape with a box still focused commits its text, then closes.
        d.pairList()->setCurrentRow(1);
        d.valueBox()->setFocus();
        d.valueBox()->setText("64 0 0");
        QTest::keyClick(d.valueBox(), Qt::Key_Escape);
        QVERIFY(!d.isVisible());
        QCOMPARE(e.doc.entities[0].GetValue("origin"), std::string("64 0 0"));
    }

    void newEntityAndDeleteEntity() {
        Editor e;
        e.doc.OnAddBrush();
        e.doc.LastBrush()->flags |= BRUSH_SELECTED; // a solid class is made from brushes
        e.dialog.Open();
        CEntityEditorWidget d(e.dialog, e.prompts);
        // Set before the click, since the chooser opens and closes inside it.
        e.prompts.pick = "func_door";
        Child<QPushButton>(&d, "newEntity")->click();
        QCOMPARE(Rows(d.entityList()), QStringList({"func_door"}));
        QCOMPARE(d.pairList()->count(), 5);
        // The selected brush now belongs to the new entity, which is index 0 in the document.
        QCOMPARE(e.doc.LastBrush()->entity, 0);
        Child<QPushButton>(&d, "deleteEntity")->click();
        QVERIFY(e.doc.entities.empty());
        QCOMPARE(d.entityList()->count(), 0);
        QCOMPARE(d.pairList()->count(), 0);
        // With no entity left there is no pair: the boxes keep their text, but it goes nowhere.
        QCOMPARE(d.keyBox()->text(), QString("classname"));
        QCOMPARE(e.dialog.currentPair, -1);
    }

    void classChooserListsEveryClassSorted() {
        CClassnameDialog chooser;
        CClassnameDialogWidget d(chooser);
        QCOMPARE(d.windowTitle(), QString("Select Classname"));
        QVERIFY(Child<QPushButton>(&d, "ok")->isDefault());
        QCOMPARE(TabOrder(&d, Child<QWidget>(&d, "ok")), QStringList({"ok", "classes", "solidClasses"}));
        // Counts both lists together, so a class added to or dropped from either one changes this
        // number.
        QCOMPARE(d.classList()->count() + d.solidList()->count(), 71);
        QCOMPARE(d.classList()->item(0)->text(), QString("air_bubbles"));
        QCOMPARE(d.solidList()->item(0)->text(), QString("func_button"));
        // Nothing is picked to begin with, so a selection comes only from the user.
        QCOMPARE(d.classList()->currentRow(), -1);
        for (QListWidget* list : {d.classList(), d.solidList()}) {
            // Sorting a copy and comparing it with the rows shows the order without naming each
            // class; case is ignored, as the lists are expected to do.
            QStringList rows = Rows(list);
            QStringList sorted = rows;
            sorted.sort(Qt::CaseInsensitive);
            QCOMPARE(rows, sorted);
        }
        const QStringList rows = Rows(d.classList());
        d.classList()->setCurrentRow(3);
        QCOMPARE(chooser.selected->name, rows[3].toStdString());
        // A pick in the other list takes the selection from the first.
        d.solidList()->setCurrentRow(0);
        QCOMPARE(chooser.selected->name, std::string("func_button"));
        QCOMPARE(d.classList()->currentRow(), -1);
        QCOMPARE(Child<QLabel>(&d, "solidNote")->text(),
                 QString("Select the brushes to make a solid entity from first."));
        d.reject(); // Escape keeps the class selected
        QVERIFY(chooser.selected != nullptr);
    }

    void classPaneEditsTheKeysOfTheEntitysClass() {
        // Declared before the editor, so it is destroyed after it: the dialog gets only a bare
        // pointer to the definitions this object owns.
        const LoadedDefinitions mod = ReadDefinitionFile((test::FgdFixtureDir() / "keldo_mod.fgd").string());
        Editor e;
        e.dialog.definitions = mod.set.get();
        // Its targetname is the one name in the level, which the target drop-down offers further
        // down.
        e.Add({{"classname", "info_null"}, {"origin", "0 0 0"}, {"targetname", "spot"}});
        const int door =
            e.Add({{"classname", "func_door"}, {"speed", "250"}, {"sounds", "2"}, {"spawnflags", "1"}});
        // The door has to be current before Open and before the widget is built, because the pane
        // is checked for its class straight away.
        e.dialog.currentEntity = door;
        e.dialog.Open();
        CEntityEditorWidget d(e.dialog, e.prompts);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        CEntityClassPane* pane = d.classPane();
        // A reference into the entity list stays good only while no entity is added or removed;
        // from here on the test changes pairs alone.
        const CEntity& entity = e.doc.entities[static_cast<size_t>(door)];

        QVERIFY(pane->classHelp()->text().contains("func_door"));
        QVERIFY(pane->classHelp()->text().contains("A door that slides open."));
        QTableWidget* table = pane->keyTable();
        QCOMPARE(table->rowCount(), 15);
        QCOMPARE(table->item(e.Field("speed"), 0)->text(), QString("Speed"));
        QVERIFY(table->item(e.Field("wait"), 0)->toolTip().contains("Seconds; -1 keeps the door open."));

        // Values as text, the default greyed where there is none.
        auto* speed = qobject_cast<QLineEdit*>(pane->ValueEditor(e.Field("speed")));
        auto* wait = qobject_cast<QLineEdit*>(pane->ValueEditor(e.Field("wait")));
        QVERIFY(speed && wait);
        QCOMPARE(speed->text(), QString("250"));
        QCOMPARE(wait->text(), QString());
        QCOMPARE(wait->placeholderText(), QString("3"));
        wait->setFocus();
        QVERIFY(pane->keyHelp()->text().contains("Wait before closing"));
        wait->setText("7");
        speed->setFocus(); // the value is taken when the box loses the focus
        QCOMPARE(entity.GetValue("wait"), std::string("7"));
        // Four pairs to begin with, plus wait, makes five. Emptying speed then leaves four, and
        // putting sounds back to its default leaves three.
        QCOMPARE(d.pairList()->count(), 5);
        speed->setText("");
        wait->setFocus(); // an emptied box removes the pair: the default applies again
        QCOMPARE(entity.PairCount(), 4);
        QCOMPARE(speed->placeholderText(), QString("100"));

        // Choices in a drop-down; its first entry is the default.
        auto* sounds = qobject_cast<QComboBox*>(pane->ValueEditor(e.Field("sounds")));
        QVERIFY(sounds);
        QCOMPARE(sounds->currentText(), QString("Machine (2)"));
        QCOMPARE(sounds->itemText(0), QString("Default: Silent (0)"));
        const int stone = sounds->findText("Stone (1)");
        sounds->setCurrentIndex(stone);
        // Qt sends activated only when the user chooses an entry, not for setCurrentIndex, so the
        // test sends it itself.
        emit sounds->activated(stone);
        QCOMPARE(entity.GetValue("sounds"), std::string("1"));
        sounds->setCurrentIndex(0);
        emit sounds->activated(0);
        QCOMPARE(entity.GetValue("sounds"), std::string());
        QCOMPARE(entity.PairCount(), 3);

        // Flags as check boxes that read and write the number.
        QVERIFY(Child<QCheckBox>(&d, "flag1")->isChecked());
        // The entity starts with spawnflags 1, so the box for 1 is ticked and the one for 4 is
        // not.
        QVERIFY(!Child<QCheckBox>(&d, "flag4")->isChecked());
        Child<QCheckBox>(&d, "flag4")->click();
        Child<QCheckBox>(&d, "flag2048")->click();
        // The flag already set counts too: 1 + 4 + 2048 = 2053. The text box for the same key must
        // follow the check boxes.
        QCOMPARE(entity.GetValue("spawnflags"), std::string("2053"));
        QCOMPARE(qobject_cast<QLineEdit*>(pane->ValueEditor(e.Field("spawnflags")))->text(), QString("2053"));

        // Targets are offered the level's names.
        auto* target = qobject_cast<QComboBox*>(pane->ValueEditor(e.Field("target")));
        QVERIFY(target && target->isEditable());
        QCOMPARE(target->count(), 1);
        QCOMPARE(target->itemText(0), QString("spot"));
        // Sent by hand for the same reason as with the sounds: no user picks the entry here.
        emit target->textActivated("spot");
        QCOMPARE(entity.GetValue("target"), std::string("spot"));

        // Another entity shows its own class; one the definitions lack says so.
        d.entityList()->setCurrentRow(1); // info_null, sorted after func_door
        QVERIFY(pane->classHelp()->text().contains("info_null"));
        QCOMPARE(table->rowCount(), 1);
        // Asks whether the box is hidden within the dialog, whatever the state of the window
        // itself.
        QVERIFY(!pane->flagsBox()->isVisibleTo(&d));
        // Row 0 is the classname pair, so the value typed next changes the entity's class.
        d.pairList()->setCurrentRow(0);
        d.valueBox()->setFocus();
        d.valueBox()->setText("mod_mystery");
        d.pairList()->setFocus();
        QVERIFY(pane->classHelp()->text().contains("no class <b>mod_mystery</b>"));
        // With no class found there are no keys to list, so the table is emptied and does not keep
        // the rows of the class before.
        QCOMPARE(table->rowCount(), 0);
    }
};

QTEST_MAIN(EntityEditorTest)
#include "EntityEditorTest.moc"
