// SPDX-License-Identifier: GPL-2.0-or-later
#include "textures/ui/GlobalSettingsDialogWidget.h"

#include "support/Fakes.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include "UiTestSupport.h"

#include <functional>

using namespace keldo;

namespace {

using test::Child;
using test::InNextModal;
using test::TabOrder;

// Prompts that run the real Qt dialog, with a script acting in it once it is up.
class QtDialogPrompts : public test::ScriptedPrompts {
public:
    // Must be set before the dialog is run, since calling an empty std::function throws. It is
    // looked up when the dialog comes up, so a test can assign a new script between two runs.
    std::function<void(QWidget*)> user;
    bool RunGlobalSettingsDialog(CGlobalSettingsDialog& dialog) override {
        // Has to be arranged before the dialog runs, because the next line does not return until
        // the dialog is closed. The script must therefore end by pressing ok or cancel. Passing
        // *this on makes the Browse buttons draw on the same scripted file answers.
        InNextModal([this](QWidget* modal) { user(modal); });
        return RunGlobalSettingsDialogQt(nullptr, dialog, *this);
    }
};

} // namespace

// Tests the dialog at two levels. The first two slots build the widget directly over a
// CGlobalSettingsDialog and inspect its controls without running it. The last goes through
// EditGlobalSettings() with QtDialogPrompts, so it also covers which edits get back to the
// GlobalSettings object.
class GlobalSettingsDialogTest : public QObject {
    Q_OBJECT
private slots:
    void showsControlsInOrder() {
        test::ScriptedPrompts prompts;
        CGlobalSettingsDialog dialog;
        // The values go in before the widget is built, because the texts are compared straight
        // after construction.
        dialog.palettePath = "PALETTE.LMP";
        dialog.wadPath = "MYWAD.WAD";
        CGlobalSettingsDialogWidget d(dialog, prompts);
        QCOMPARE(d.windowTitle(), QString("Global Settings"));
        QStringList labels;
        for (QLabel* l : d.findChildren<QLabel*>())
            labels << l->text();
        QVERIFY(labels.contains("Path To Palette"));
        QVERIFY(labels.contains("Path To Wad"));
        QCOMPARE(Child<QLineEdit>(&d, "palettePath")->text(), QString("PALETTE.LMP"));
        QCOMPARE(Child<QLineEdit>(&d, "wadPath")->text(), QString("MYWAD.WAD"));
        QCOMPARE(Child<QPushButton>(&d, "browsePalette")->text(), QString("Browse"));
        QCOMPARE(Child<QPushButton>(&d, "browseWad")->text(), QString("Browse"));
        QVERIFY(Child<QPushButton>(&d, "ok")->isDefault());
        QCOMPARE(Child<QPushButton>(&d, "cancel")->text(), QString("Cancel"));

        // Tab order is compared by object name, starting from the palette box. Each path box is
        // followed by its own Browse button, and ok and cancel close the list.
        QCOMPARE(TabOrder(&d, Child<QLineEdit>(&d, "palettePath")),
                 QStringList({"palettePath", "browsePalette", "wadPath", "browseWad", "definitionsPath",
                              "browseDefinitions", "ok", "cancel"}));

        // Opened for a level, the level's own definition file has a row of its own.
        dialog.forLevel = true;
        dialog.levelDefinitionsPath = "mod/own.fgd";
        // A second widget is built over the same dialog object, after the flag is set. The extra
        // box and button come between the definitions row and ok, and the rest of the order is
        // unchanged.
        CGlobalSettingsDialogWidget forLevel(dialog, prompts);
        QCOMPARE(Child<QLineEdit>(&forLevel, "levelDefinitionsPath")->text(), QString("mod/own.fgd"));
        QCOMPARE(TabOrder(&forLevel, Child<QLineEdit>(&forLevel, "palettePath")),
                 QStringList({"palettePath", "browsePalette", "wadPath", "browseWad", "definitionsPath",
                              "browseDefinitions", "levelDefinitionsPath", "browseLevelDefinitions", "ok",
                              "cancel"}));
    }

    // The scripted answers are used up in order: the first Browse gets a path, the second gets
    // nullopt, which stands for a cancelled chooser.
    void browseKeepsTheOtherTypedPathAndAsksWithTheFilter() {
        test::ScriptedPrompts prompts;
        prompts.openFiles = {std::string("/maps/quake.lmp"), std::nullopt};
        CGlobalSettingsDialog dialog;
        CGlobalSettingsDialogWidget d(dialog, prompts);
        // This text exists only in the box so far. Browsing for the palette must not refresh the
        // wad box from the dialog's older value and lose it.
        Child<QLineEdit>(&d, "wadPath")->setText("typed.wad");
        Child<QPushButton>(&d, "browsePalette")->click();
        QCOMPARE(Child<QLineEdit>(&d, "palettePath")->text(), QString("/maps/quake.lmp"));
        QCOMPARE(Child<QLineEdit>(&d, "wadPath")->text(), QString("typed.wad"));
        Child<QPushButton>(&d, "browseWad")->click(); // cancelled chooser
        QCOMPARE(Child<QLineEdit>(&d, "wadPath")->text(), QString("typed.wad"));
        // The cancelled chooser counts as well, so entry 0 is the palette's request and entry 1
        // the wad's.
        QCOMPARE(prompts.fileDialogs.size(), size_t(2));
        // Descriptions and patterns alternate between bars, and a double bar ends the list.
        QCOMPARE(QString::fromStdString(prompts.fileDialogs[0].filter),
                 QString("Lump Files (*.lmp)|*.lmp|All Files (*.*)|*.*||"));
        QCOMPARE(QString::fromStdString(prompts.fileDialogs[1].defaultExtension), QString("wad"));
    }

    void cancelAfterBrowseKeepsSettingsOkStoresEdits() {
        // No paths are set, so the comparisons after the cancelled run are against the values a
        // new GlobalSettings starts with.
        GlobalSettings settings;
        QtDialogPrompts prompts;
        prompts.openFiles = {std::string("/maps/other.wad")};
        // Browsing changes the box inside the dialog, and the script checks that before it
        // cancels. The checks after the run then show that the chosen path went no further than
        // the box.
        prompts.user = [](QWidget* modal) {
            Child<QPushButton>(modal, "browseWad")->click();
            QCOMPARE(Child<QLineEdit>(modal, "wadPath")->text(), QString("/maps/other.wad"));
            Child<QPushButton>(modal, "cancel")->click();
        };
        EditGlobalSettings(settings, prompts);
        QCOMPARE(QString::fromStdString(settings.wadPath), QString("MYWAD.WAD"));
        QCOMPARE(QString::fromStdString(settings.palettePath), QString("PALETTE.LMP"));

        // The second run uses the same settings and prompts with a new script. The wad name shows
        // that a path is stored as typed, without the file having to exist.
        prompts.user = [](QWidget* modal) {
            Child<QLineEdit>(modal, "palettePath")->setText("/maps/pal.lmp");
            Child<QLineEdit>(modal, "wadPath")->setText("no such file.wad");
            Child<QLineEdit>(modal, "definitionsPath")->setText("/mods/ad/ad.fgd");
            Child<QLineEdit>(modal, "levelDefinitionsPath")->setText("");
            Child<QPushButton>(modal, "ok")->click();
        };
        // Starts with a text other than the one the script enters, so a write through the pointer
        // can be seen. Passing the pointer is also what gives the script a levelDefinitionsPath
        // box to fill.
        std::string level = "own.fgd";
        QVERIFY(EditGlobalSettings(settings, prompts, &level));
        QCOMPARE(QString::fromStdString(settings.palettePath), QString("/maps/pal.lmp"));
        QCOMPARE(QString::fromStdString(settings.wadPath), QString("no such file.wad"));
        QCOMPARE(QString::fromStdString(settings.entityDefinitionsPath), QString("/mods/ad/ad.fgd"));
        QCOMPARE(QString::fromStdString(level), QString(""));
    }
};

QTEST_MAIN(GlobalSettingsDialogTest)
#include "GlobalSettingsDialogTest.moc"
