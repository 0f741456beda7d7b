// SPDX-License-Identifier: GPL-2.0-or-later
// A mapper's texturing session, through the editor's own windows: open a level, pick a face,
// give it a texture from the browser, fit it, save, reopen.

#include "app/FaceCommands.h"
#include "app/Level.h"
#include "app/MainFrame.h"
#include "brushes/PrimitiveValues.h"
#include "document/CommandIds.h"
#include "document/Document.h"
#include "settings/GlobalSettings.h"
#include "support/Fakes.h"
#include "textures/FaceAlignment.h"
#include "textures/Wad2Writer.h"
#include "textures/ui/TextureView.h"
#include "views/ui/KeldoView.h"

#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>
#include <fstream>

using namespace keldo;

namespace {

// Builds a single-colour texture of w * h bytes, one per texel, filled with the given value. The
// name matters more than the picture here, since the test looks textures up and compares faces by
// it.
CTexture Flat(const char* name, int w, int h, uint8_t colour) {
    CTexture t;
    t.name = name;
    t.width = w;
    t.height = h;
    t.pixels = TexelData(std::vector<uint8_t>(static_cast<size_t>(w * h), colour));
    return t;
}

} // namespace

// One session told as a single slot, because each step works on what the step before left: the
// pick gives the brush and face index, the browser and the fit change that face, and the save and
// reopen check the same index again. The level and its wad are written to a temporary folder
// first, so the frame loads them through its normal open path.
class FaceTexturingTest : public QObject {
    Q_OBJECT
private slots:
    void aPickedFaceTakesABrowserTextureIsFittedAndKeepsBothThroughSaveAndOpen() {
        QTemporaryDir dir;
        const std::string folder = dir.path().toStdString();
        // The settings are process-wide, so they are copied before being changed. They are put
        // back after the reopen further down, so that both opens run under the same paths.
        const GlobalSettings saved = Globals();
        Globals().palettePath = "";
        Globals().wadPath = "";
        // The trim is not square and differs in size from the stone, so a range measured later in
        // its texels tells across (32) from down (16).
        const CTexture stone = Flat("stone", 64, 64, 20), trim = Flat("trim_gold", 32, 16, 200);
        // The stream is a temporary that closes at the end of this statement, so the wad is
        // complete on disk before the level is opened. Binary mode keeps its bytes from newline
        // translation.
        std::ofstream(folder + "/walls.wad", std::ios::binary) << BuildWad2({{'D', "", {}, &stone}, {'D', "", {}, &trim}});
        {
            CKELDODoc made;
            // The wad is named without a folder although it lies beside room.kld in the temporary
            // directory. The lookup of trim_gold after the open shows that it was found there.
            made.worldspawn.AddPair("wad", "walls.wad");
            CKeldoBrush box;
            BoxValues v;
            // All sides are 128, which puts the box's z extent at -64 to 64. The check on the
            // picked face relies on that.
            v.topX = v.bottomX = v.topZ = v.bottomZ = v.height = 128;
            GenerateBox(v, box);
            // The name is set on the brush, not on its faces. Faces without a texture of their own
            // answer FaceName() with it, as the loop after the browser click checks.
            box.name = "stone";
            made.AppendBrush(box);
            std::string error;
            QVERIFY2(made.SaveFile(folder + "/room.kld", &error), error.c_str());
        }

        CMainFrame frame;
        auto prompts = std::make_unique<test::ScriptedPrompts>();
        // The frame takes ownership on the next line, so a plain pointer is kept first. It is read
        // at the very end, while the frame is still alive.
        test::ScriptedPrompts* seen = prompts.get();
        frame.SetPrompts(std::move(prompts));
        frame.resize(1200, 900);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        CLevel* level = frame.OpenLevel(QString::fromStdString(folder + "/room.kld"));
        QVERIFY(level);
        CKELDODoc& doc = level->doc();
        QVERIFY(doc.FindTexture("trim_gold"));
        auto* view = frame.activeView();
        QVERIFY(view);
        // The type is set before the repaint, and repaint() draws at once where update() would
        // only queue, so the click below meets a view already drawn this way.
        view->SetViewType(cmd::kViewTexture);
        view->repaint(); // the camera (0, 0, -500) looking along +Z, at the box's near face

        // Ctrl+click picks the face under the cursor, drawn outlined; the status bar says so.
        const QPoint centre = view->rect().center();
        QTest::mouseClick(view, Qt::LeftButton, Qt::ControlModifier, centre);
        QCOMPARE(doc.pickedFaces.size(), size_t(1));
        CKeldoBrush* brush = doc.PickedBrush(doc.pickedFaces[0]);
        QVERIFY(brush);
        // The index is kept for the rest of the test and used on the reopened brush too, so it
        // relies on saving and opening to preserve the order of faces.
        const int face = doc.pickedFaces[0].face;
        brush->UpdateWorld();
        // The box runs from -64 to 64 in z, so the face towards the camera lies at -64. A pick
        // that went through to the far side would give 64.
        QCOMPARE(brush->worldPolys[static_cast<size_t>(face)].vertices[0].z, -64.0);

        // The browser, filtered to the trim, gives the face its texture.
        frame.OnCommand(cmd::kTextureBrowser);
        auto* browser = frame.mdiArea()->activeSubWindow()->widget()->findChild<CTextureView*>();
        QVERIFY(browser);
        // Retries while events are processed, since the browser may become visible only after the
        // command has returned.
        QTRY_VERIFY(browser->isVisible());
        auto* filter = frame.mdiArea()->activeSubWindow()->widget()->findChild<QLineEdit*>("textureFilter");
        QVERIFY(filter);
        // Typed in capitals to show that the filter ignores case and matches part of a name: TRIM
        // leaves trim_gold and drops stone.
        QTest::keyClicks(filter, "TRIM");
        QCOMPARE(browser->shown().size(), size_t(1));
        // shown() holds indices into the document's texture list, not textures. The entry is read
        // after filtering, so browseX and browseY give its place in the filtered layout.
        const CTexture& shown = doc.textures.textures[static_cast<size_t>(browser->shown()[0])];
        QTest::mouseClick(browser->viewport(), Qt::LeftButton, {}, QPoint(shown.browseX + 5, shown.browseY + 5));
        QCOMPARE(QString::fromStdString(brush->FaceName(face).str()), QString("trim_gold"));
        for (int i = 0; i < brush->polyCount; ++i)
            if (i != face)
                QCOMPARE(QString::fromStdString(brush->FaceName(i).str()), QString("stone"));
        // The brush's own name must stay as it was, because the other faces still take theirs from
        // it.
        QCOMPARE(QString::fromStdString(brush->name), QString("stone"));

        // Face Alignment, Fit twice across: the face spans 2 x 32 texels across, 16 down.
        frame.OnCommand(cmd::kFaceAlignment);
        auto* dialog = frame.faceCommands()->dialog();
        QVERIFY(dialog && dialog->isVisible());
        dialog->findChild<QDoubleSpinBox*>("timesAcross")->setValue(2);
        QTest::mouseClick(dialog->findChild<QPushButton*>("fit"), Qt::LeftButton);
        brush->UpdateWorld();
        // The fit changed the face's texture values, so UpdateWorld() runs before the range is
        // measured. With a 32 x 16 trim, two repeats across give s from 0 to 64, and a single one
        // down gives t from 0 to 16. The 0.01 leaves room for rounding.
        TexelRange r = FaceTexelRange(brush->polys[static_cast<size_t>(face)].texture, brush->worldPolys[static_cast<size_t>(face)]);
        QVERIFY(std::abs(r.sMin) < 0.01 && std::abs(r.sMax - 64) < 0.01);
        QVERIFY(std::abs(r.tMin) < 0.01 && std::abs(r.tMax - 16) < 0.01);
        const FaceTexture fitted = brush->polys[static_cast<size_t>(face)].texture;

        // A second file name leaves room.kld with the box as first written, so the values read
        // back below can only come from this save.
        const std::string copy = folder + "/room2.kld";
        QVERIFY(!level->Save(copy).has_value());
        const auto reopened = CKELDODoc::Open(copy);
        Globals() = saved;
        const CKeldoBrush* back = reopened->brushList;
        QVERIFY(back);
        QCOMPARE(QString::fromStdString(back->FaceName(face).str()), QString("trim_gold"));
        const FaceTexture& read = back->polys[static_cast<size_t>(face)].texture;
        QCOMPARE(read.xScale, fitted.xScale);
        QCOMPARE(read.yScale, fitted.yScale);
        QCOMPARE(read.xOffset, fitted.xOffset);
        QCOMPARE(read.yOffset, fitted.yOffset);
        // Checked last so that it covers the whole session. The conditional is needed because the
        // message argument may be evaluated even when the check passes, and front() on an empty
        // vector is undefined.
        QVERIFY2(seen->messages.empty(), seen->messages.empty() ? "" : seen->messages.front().c_str());
    }
};

// The Q_OBJECT class is defined in this .cpp, so its moc output has to be included after it.
QTEST_MAIN(FaceTexturingTest)
#include "FaceTexturingTest.moc"
