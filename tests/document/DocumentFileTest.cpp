// SPDX-License-Identifier: GPL-2.0-or-later
#include "DocumentFixture.h"

#include "archive/TextArchive.h"
#include "document/CommandIds.h"
#include "exchange/MapFile.h"
#include "platform/FileSystemCalls.h"
#include "platform/Files.h"

#include "support/HostileFiles.h"
#include "support/TestSupport.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace keldo::test {
namespace {

// Checks the level file by writing a document to text, reading it back and comparing the two
// texts, since equal text covers the saved parts at once. A shared fixture builds a level with
// brushes, entities, groups, a world and a window layout. Tests then cut, edit or damage that text
// to see which gaps the reader tolerates, which values it replaces and which files it refuses with
// ArchiveError. The last part saves to disk through replaceable write and rename calls, so that a
// failed save can be shown to keep the old file.
std::string ScratchRecord(const CKELDODoc& doc) {
    TextArchive ar = TextArchive::ForWriting();
    doc.scratchBrush.Write(ar);
    return ar.TakeOutput();
}

// What a new level writes after its scratch brush. The text is compared byte for byte, so the
// uneven spelling matters: CConstructiveBsp1 has no "Class" before it, and its end line has no 1.
// An index of -1 means that nothing is current.
const char* const kEmptyLevelTail = "Class CBrushList\r\n"
                                    "BrushCount 0\r\n"
                                    "End Class CBrushList\r\n"
                                    "CConstructiveBsp1\r\n"
                                    "CoCount 0\r\n"
                                    "End CConstructiveBsp\r\n"
                                    "Class CEntList\r\n"
                                    "EntCount 0\r\n"
                                    "CurEnt -1\r\n"
                                    "End CEntList\r\n"
                                    "Class CGroupList\r\n"
                                    "CurGroup -1\r\n"
                                    "GroupCount 0\r\n"
                                    "End CGroupList\r\n";

TEST(DocumentFile, NewLevelSavesTheFivePartsAndLoadsBackTheSame) {
    CKELDODoc fresh;
    const std::string text = fresh.SaveText();
    const std::string scratch = ScratchRecord(fresh);
    ASSERT_EQ(text.substr(0, scratch.size()), scratch);
    // The 11 letters of the header and its CR LF make 13.
    EXPECT_EQ(text.substr(0, 13), "CKeldoBrush\r\n");
    EXPECT_EQ(text.substr(scratch.size()), kEmptyLevelTail);

    auto loaded = CKELDODoc::OpenText(text);
    EXPECT_EQ(loaded->SaveText(), text);
    EXPECT_EQ(loaded->CountBrushes(), 0);
    EXPECT_TRUE(loaded->entities.empty());
    EXPECT_TRUE(loaded->groups.empty());
    EXPECT_EQ(loaded->scratchBrush.polyCount, 6);
    // The pointer must lead to the loaded document's own scratch brush; an address carried over
    // from another document would dangle.
    EXPECT_EQ(loaded->currentBrush, &loaded->scratchBrush);
    EXPECT_FALSE(loaded->IsModified());
}

// A document with something in each part of the file, built by Build, and a helper for editing its
// saved text. Several tests search that text for exact lines, so changing a value in Build or
// TwoViews can mean changing their search strings too.
class LevelTest : public DocumentTest {
protected:
    // The first from in text becomes to; a test that expects a line its level lacks fails.
    static void ReplaceOnce(std::string& text, const std::string& from, const std::string& to) {
        const size_t at = text.find(from);
        // ASSERT leaves just this function, so the test goes on with the text unchanged, but it is
        // already marked as failed.
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
    }

    // Brushes added and subtracted, transformed in both sets; entities with empty values and
    // brushes of their own; groups with an empty name and colours.
    void Build() {
        Place(0, 0, 0);
        // The same turn goes into the stored and the live rotation, so that the two sets agree
        // when the brush is subtracted from the level.
        doc.scratchBrush.rotation[0] = doc.scratchBrush.liveRotation[0] = {2048, 0, 0};
        doc.scratchBrush.shear[0] = {0.25, 0, 0};
        doc.scratchBrush.name = "*water1";
        // This becomes the second of the three level brushes, which is why later tests look for
        // BRUSH_SUBTRACT at brushList->next.
        doc.OnCommand(cmd::kSubtractBrush);
        CBGroup g;
        g.gName = "";
        g.gCol = 0x123456;
        doc.AppendGroup(g);
        g.gName = "walls and floors";
        g.gVis = 0;
        doc.AppendGroup(g);
        // Group 1 is made current before the next brush is placed. Once loaded, that brush must
        // show the colour of this group.
        doc.currentGroup = 1;
        CKeldoBrush* grouped = Place(500, -20, 7.5, 0.5);
        grouped->SetGroupPivot({1, 2, 3});
        CEntity door;
        door.AddPair("classname", "func_door");
        // An empty value and, in the next pair, an empty key: both still need their own lines in
        // the file, or the pairs after them would shift.
        door.AddPair("target", "");
        door.AddPair("", "keyless");
        door.ReadOrigin();
        door.eGroup = 1;
        const int d = doc.AppendEntity(door);
        // The flag and the index belong together: one marks the brush as part of an entity, the
        // other says which.
        grouped->flags |= BRUSH_ENTITY;
        grouped->entity = d;
        doc.OnCommand(cmd::kPlaceLight);
        doc.entities[1].SetValue("origin", "-64 128 32");
        // SetValue changes the text of the key; this call brings the eOrigin numbers in line with
        // it, and (-64, 128, 32) is checked after loading.
        doc.ReadEntityOrigins();
        doc.RefreshGroupState();
        // The world an open gives: the quick rebuild without water.
        doc.OnCommand(cmd::kQuickBsp);
        // The editor's windows, grid and snap.
        doc.layout = TwoViews();
        doc.gridSize = 16;
        doc.snapToGrid = 1;
    }

    // A flat view and a camera with different values in most fields, so a field read into the
    // wrong place or the wrong view shows up. The active index 1 refers to the camera.
    static ViewLayout TwoViews() {
        ViewLayout l;
        l.areaWidth = 1200;
        l.areaHeight = 800;
        SavedView top;
        top.viewType = cmd::kViewTop;
        top.eye = {128, 0, -64.5};
        top.zoom = 0.5;
        top.axisMask = 5;
        top.x = 0, top.y = 0, top.width = 600, top.height = 400;
        SavedView camera;
        camera.viewType = cmd::kViewTexture;
        camera.eye = {10, 48, -300};
        camera.yaw = 1024, camera.pitch = -200, camera.roll = 0;
        camera.x = 600, camera.y = 0, camera.width = 600, camera.height = 400;
        camera.state = SavedView::Maximised;
        l.views = {top, camera};
        l.active = 1;
        return l;
    }
};

TEST_F(LevelTest, TheWindowsGridAndSnapAreKeptAfterWhatOlderReadersRead) {
    Build();
    const std::string text = doc.SaveText();
    // Everything before the layout is the level as it was always written, so a reader that
    // stops after the group list sees the same level.
    const size_t at = text.find("Class CViewLayout\r\n");
    ASSERT_NE(at, std::string::npos);
    // "End CGroupList" has 14 characters and CR LF adds two, so the 16 before the layout must be
    // that line and nothing may stand between them.
    EXPECT_EQ(text.substr(at - 16, 16), "End CGroupList\r\n");
    CKELDODoc without;
    // This document has a brush but no layout, and then the whole layout record is left out rather
    // than written empty.
    without.OnCommand(cmd::kAddBrush);
    EXPECT_EQ(without.SaveText().find("CViewLayout"), std::string::npos) << "no windows, nothing new";

    auto loaded = CKELDODoc::OpenText(text);
    EXPECT_EQ(loaded->SaveText(), text);
    EXPECT_EQ(loaded->gridSize, 16);
    EXPECT_EQ(loaded->snapToGrid, 1);
    ASSERT_TRUE(loaded->layout.has_value());
    const ViewLayout& l = *loaded->layout;
    EXPECT_EQ(l.areaWidth, 1200);
    EXPECT_EQ(l.active, 1);
    ASSERT_EQ(l.views.size(), 2u);
    EXPECT_EQ(l.views[0].viewType, cmd::kViewTop);
    EXPECT_EQ(l.views[0].eye, (Vector3{128, 0, -64.5}));
    EXPECT_EQ(l.views[0].zoom, 0.5);
    EXPECT_EQ(l.views[0].axisMask, 5);
    EXPECT_EQ(l.views[1].pitch, -200);
    EXPECT_EQ(l.views[1].yaw, 1024);
    EXPECT_EQ(l.views[1].x, 600);
    EXPECT_EQ(l.views[1].state, SavedView::Maximised);
    // A level of the old form opens with the defaults.
    auto old = CKELDODoc::OpenText(text.substr(0, at));
    // Cutting the text at the layout record also takes away the grid and the snap, so the 16 and 1
    // set by Build give way to 64 and 0.
    EXPECT_FALSE(old->layout.has_value());
    EXPECT_EQ(old->gridSize, 64);
    EXPECT_EQ(old->snapToGrid, 0);
}

TEST_F(LevelTest, NonsenseInTheLayoutFallsBackToDefaults) {
    Build();
    std::string text = doc.SaveText();
    auto replace = [&](const std::string& from, const std::string& to) { ReplaceOnce(text, from, to); };
    // A grid of 0 is no spacing at all, so the default of 64 takes its place.
    replace("GridSize 16", "GridSize 0");
    // The count is far beyond the two records that follow; reading must stop with those instead of
    // making room for two billion views.
    replace("ViewCount 2", "ViewCount 2000000000");
    replace("ActiveView 1", "ActiveView 7");
    // 32808 is how the top view's type is written. The new number names no view type, so the view
    // opens as kViewSolid.
    replace("vType 32808", "vType 57600");
    // nan parses as a number but cannot serve as a zoom; the view gets 0.1.
    replace("vZoom 0.5", "vZoom nan");
    // One absurd coordinate costs the whole eye position: all three numbers go back to the default
    // (0, 0, -500), not just x.
    replace("vEye 10 48 -300", "vEye 1e300 0 0");
    // The pitch is limited rather than reset: 9000 becomes 2048, a quarter turn of the 8192 in a
    // full one.
    replace("vTurn 1024 -200 0", "vTurn 0 9000 0");
    auto loaded = CKELDODoc::OpenText(text);
    EXPECT_EQ(loaded->gridSize, 64);
    ASSERT_TRUE(loaded->layout.has_value());
    const ViewLayout& l = *loaded->layout;
    ASSERT_EQ(l.views.size(), 2u) << "only the views the record holds";
    // There is no view 7 among two, so none is active.
    EXPECT_EQ(l.active, -1);
    EXPECT_EQ(l.views[0].viewType, cmd::kViewSolid);
    EXPECT_EQ(l.views[0].zoom, 0.1);
    EXPECT_EQ(l.views[1].eye, (Vector3{0, 0, -500}));
    EXPECT_EQ(l.views[1].pitch, 2048);
}

TEST_F(LevelTest, SavedLoadedAndSavedAgainGivesTheSameFile) {
    Build();
    const std::string first = doc.SaveText();
    auto loaded = CKELDODoc::OpenText(first);
    // Equal text shows that nothing was lost on the way; the checks below look at the loaded
    // objects themselves, including values the reader has to work out.
    EXPECT_EQ(loaded->SaveText(), first);
    ASSERT_EQ(loaded->CountBrushes(), 3);
    EXPECT_EQ(loaded->brushList->next->operation, BRUSH_SUBTRACT);
    EXPECT_EQ(loaded->LastBrush()->id, 2);
    EXPECT_EQ(loaded->entities.size(), 2u);
    EXPECT_EQ(loaded->entities[0].keys[2], "");
    EXPECT_EQ(loaded->entities[1].eOrigin, (Vector3{-64, 128, 32}));
    EXPECT_EQ(loaded->currentEntity, 1);
    EXPECT_EQ(loaded->currentGroup, 1);
    EXPECT_EQ(loaded->groups[0].gName, "");
    EXPECT_EQ(loaded->groups[1].gName, "walls and floors");
    EXPECT_EQ(loaded->groups[0].gCol, 0x123456u);
    EXPECT_EQ(loaded->groups[1].centre, (Vector3{128, 128, 128}));
    EXPECT_EQ(loaded->LastBrush()->colour, loaded->groups[1].gCol);
    // The link back to the document is not something a file can hold. It has to be set on loading,
    // and to the new document.
    EXPECT_EQ(loaded->LastBrush()->document, loaded.get());
}

// A level saved by the editor before faces had textures of their own and numbers were exact:
// a box imported from a .map whose faces named six textures, the brush keeping the last.
const char* const kEarlierLevel = R"(CKeldoBrush
TranT 0
Name tech05_1
BGroup -1
BFlags 1
BEnt -1
BBid -1
Pos 0 0 0
Rot 0 0 0
Scl 1 1 1
Shr 0 0 0
NumfBPolys 6
CKeldoPoly
NumVrts 4
V -64 64 -64
V -64 64 64
V 64 64 64
V 64 64 -64
PTexData 0 0 0 1 1
End CKeldoPoly
CKeldoPoly
NumVrts 4
V -64 -64 -64
V 64 -64 -64
V 64 -64 64
V -64 -64 64
PTexData 0 0 0 1 1
End CKeldoPoly
CKeldoPoly
NumVrts 4
V -64 64 64
V -64 -64 64
V 64 -64 64
V 64 64 64
PTexData 0 0 0 1 1
End CKeldoPoly
CKeldoPoly
NumVrts 4
V -64 64 -64
V 64 64 -64
V 64 -64 -64
V -64 -64 -64
PTexData 0 0 0 1 1
End CKeldoPoly
CKeldoPoly
NumVrts 4
V -64 64 -64
V -64 -64 -64
V -64 -64 64
V -64 64 64
PTexData 0 0 0 1 1
End CKeldoPoly
CKeldoPoly
NumVrts 4
V 64 64 -64
V 64 64 64
V 64 -64 64
V 64 -64 -64
PTexData 0 0 0 1 1
End CKeldoPoly
BMatrix 1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1
End CKeldoBrush
Class CBrushList
BrushCount 1
CKeldoBrush
TranT 0
Name top
BGroup -1
BFlags 1
BEnt -1
BBid 0
Pos 0 0 0
Rot 0 0 0
Scl 1 1 1
Shr 0 0 0
NumfBPolys 6
CKeldoPoly
NumVrts 4
V 0 48 0
V 0 0 0
V 0 0 64
V 0 64 64
PTexData 0 16 8 1 1
End CKeldoPoly
CKeldoPoly
NumVrts 4
V 64 0 0
V 64 48 0
V 64 64 64
V 64 0 64
PTexData 90 0 0 0.5 0.5
End CKeldoPoly
CKeldoPoly
NumVrts 4
V 0 0 0
V 0 48 0
V 64 48 0
V 64 0 0
PTexData 0 0 0 1 1
End CKeldoPoly
CKeldoPoly
NumVrts 4
V 0 64 64
V 0 0 64
V 64 0 64
V 64 64 64
PTexData 0 0 0 1 1
End CKeldoPoly
CKeldoPoly
NumVrts 4
V 0 0 64
V 0 0 0
V 64 0 0
V 64 0 64
PTexData 0 0 0 1 1
End CKeldoPoly
CKeldoPoly
NumVrts 4
V 64 64 64
V 64 48 0
V 0 48 0
V 0 64 64
PTexData 15 4 -4 1 1
End CKeldoPoly
BMatrix 1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1
End CKeldoBrush
End Class CBrushList
CConstructiveBsp1
CoCount 0
End CConstructiveBsp
Class CEntList
EntCount 1
CurEnt 0
CEntity
eStyle 0
eOrigin 10 20 -3
eFlags 2
eGroup -1
ePairCount 2
K classname
V light
K origin
V 10 20 -3
End CEntity
End CEntList
Class CGroupList
CurGroup -1
GroupCount 0
End CGroupList)";

// The literal above has bare line feeds and no break after its last line, while a saved level ends
// its lines with CR LF. The text passed in must not hold CR already, or it would be doubled.
std::string WithCrLf(const std::string& text) {
    std::string out;
    for (char c : text)
        out += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return out + "\r\n";
}

TEST(DocumentFile, ALevelSavedBeforeReadsTheSameAndIsWrittenAsItWas) {
    const std::string earlier = WithCrLf(kEarlierLevel);
    CKELDODoc doc;
    TextArchive ar = TextArchive::FromText(earlier);
    // Read is used on its own because OpenText also rebuilds the world. The text above has an
    // empty one, CoCount 0, and must come out the same.
    doc.Read(ar);
    EXPECT_EQ(doc.SaveText(), earlier);
    ASSERT_EQ(doc.CountBrushes(), 1);
    const CKeldoBrush& box = *doc.brushList;
    EXPECT_FALSE(box.HasFacePoints());
    for (int i = 0; i < box.polyCount; ++i)
        EXPECT_EQ(box.FaceName(i).str(), "top"); // every face the brush's texture, as then
    // The file puts the angle first, as in PTexData 90 0 0 0.5 0.5, while FaceTexture starts with
    // the two offsets.
    EXPECT_EQ(box.polys[1].texture, (FaceTexture{0, 0, 90, 0.5, 0.5}));
    EXPECT_EQ(doc.worldspawn.PairCount(), 0);
    EXPECT_TRUE(doc.entities[0].mapOrigin.empty());
}

TEST(DocumentFile, AnImportedLevelSavesOpensAndSavesTheSame) {
    // Faces of their own textures in both forms, real offsets, a slanted plane through whole
    // points, world keys, an origin with a fraction and a value ending in a blank.
    const char* map = "{\n\"mapversion\" \"220\"\n\"classname\" \"worldspawn\"\n\"wad\" \"a.wad;b.wad\"\n{\n"
                      "( 0 0 0 ) ( 0 64 0 ) ( 0 0 64 ) left [ 0 1 0 16.25 ] [ 0 0 -1 8 ] 0 1 1\n"
                      "( 64 0 0 ) ( 64 0 64 ) ( 64 64 0 ) right 0.5 0 90 0.5 0.5\n"
                      "( 0 0 0 ) ( 0 0 64 ) ( 64 0 0 ) front 0 0 0 1 1\n"
                      "( 0 64 0 ) ( 64 64 0 ) ( 0 64 64 ) back 0 0 0 1 1\n"
                      "( 0 0 0 ) ( 64 0 0 ) ( 0 64 0 ) floor 0 0 0 1 1\n"
                      "( 0 0 48 ) ( 0 64 64 ) ( 64 0 48 ) top 4 -4 15 1 1\n}\n}\n"
                      "{\n\"classname\" \"light\"\n\"origin\" \"10.5 -3 20\"\n\"light\" \"200 \"\n}\n";
    CKELDODoc imported;
    AppendParsedMap(imported, ParseMapText(map).map);
    // OpenText rebuilds the world, and the world is part of the saved text. Without the same
    // rebuild here the first text would have an empty world and could not equal the second.
    imported.world.QuickRebuild(nullptr, false);
    const std::string first = imported.SaveText();
    auto opened = CKELDODoc::OpenText(first);
    EXPECT_EQ(opened->SaveText(), first);
    // The order of the keys counts as well as their content.
    EXPECT_EQ(opened->worldspawn.keys, (std::vector<std::string>{"mapversion", "classname", "wad"}));
    EXPECT_EQ(opened->worldspawn.GetValue("wad"), "a.wad;b.wad");
    // The origin is also kept as the text of the map, so the half in 10.5 survives.
    EXPECT_EQ(opened->entities[0].mapOrigin, "10.5 -3 20");
    // The blank at the end belongs to the value and must not be trimmed on reading.
    EXPECT_EQ(opened->entities[0].GetValue("light"), "200 ");
    const CKeldoBrush& a = *imported.brushList;
    const CKeldoBrush& b = *opened->brushList;
    ASSERT_EQ(b.polyCount, a.polyCount);
    // Exact comparison, vertex by vertex: a coordinate rounded in the file would fail here even if
    // it looked the same on screen.
    for (int i = 0; i < a.polyCount; ++i) {
        EXPECT_EQ(b.FaceName(i), a.FaceName(i));
        EXPECT_EQ(b.polys[i].texture.form, a.polys[i].texture.form);
        EXPECT_EQ(b.polys[i].texture.xOffset, a.polys[i].texture.xOffset);
        for (int v = 0; v < a.polys[i].vertexCount; ++v)
            EXPECT_EQ(b.polys[i].vertices[v], a.polys[i].vertices[v]);
    }
    EXPECT_EQ(b.facePoints, a.facePoints);
    // Face 0 was given with its axes in brackets and has to keep that form; the other five use the
    // plain offsets and angle.
    EXPECT_TRUE(b.polys[0].texture.IsValve());
    EXPECT_EQ(b.FaceName(5).str(), "top");
}

TEST_F(LevelTest, KeysInLowerCaseLoadTheSame) {
    Build();
    const std::string text = doc.SaveText();
    std::string lower = text;
    // Names and values are lowered along with the keys, so the test compares counts and structure,
    // not text. The lambda takes unsigned char because tolower is undefined for negative values.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    auto fromLower = CKELDODoc::OpenText(lower);
    EXPECT_EQ(fromLower->CountBrushes(), 3);
    EXPECT_EQ(fromLower->entities.size(), 2u);
    EXPECT_EQ(fromLower->groups.size(), 2u);
    EXPECT_EQ(fromLower->brushList->next->operation, BRUSH_SUBTRACT);
}

// Removes the first occurrence, which for a line shared by several records is the one nearest the
// start. The function returns a value, so it can use EXPECT but not ASSERT.
std::string Without(std::string text, const std::string& line) {
    const size_t at = text.find(line);
    EXPECT_NE(at, std::string::npos) << line;
    return text.erase(at, line.size());
}

// Keeps the text up to and including the first afterLine, as if writing had stopped there.
std::string Cut(const std::string& text, const std::string& afterLine) {
    const size_t at = text.find(afterLine);
    EXPECT_NE(at, std::string::npos) << afterLine;
    return text.substr(0, at + afterLine.size());
}

TEST_F(LevelTest, MissingListsAndCountLines) {
    Build();
    const std::string text = doc.SaveText();

    // Without its header the entity list is read as empty, and the reader still finds the group
    // list behind it.
    auto noEntities = CKELDODoc::OpenText(Without(text, "Class CEntList\r\n"));
    EXPECT_TRUE(noEntities->entities.empty());
    EXPECT_EQ(noEntities->groups.size(), 2u);

    // Read alone, before the rebuild of an open.
    CKELDODoc endsAfterBrushes;
    TextArchive cut = TextArchive::FromText(Cut(text, "End Class CBrushList\r\n"));
    endsAfterBrushes.Read(cut);
    EXPECT_EQ(endsAfterBrushes.CountBrushes(), 3);
    EXPECT_TRUE(endsAfterBrushes.entities.empty());
    EXPECT_TRUE(endsAfterBrushes.groups.empty());
    EXPECT_EQ(endsAfterBrushes.world.root, nullptr);

    // A list may be absent, but a list or brush that has begun must be complete: losing its count
    // line or a polygon's header refuses the file.
    for (const char* line : {"BrushCount 3\r\n", "EntCount 2\r\n", "GroupCount 2\r\n", "CKeldoPoly\r\n"})
        EXPECT_THROW(CKELDODoc::OpenText(Without(text, line)), ArchiveError) << line;
    // A placed brush without its header line: the list runs out of brushes.
    std::string headless = text;
    const size_t at = headless.find("BrushCount 3\r\nCKeldoBrush\r\n");
    ASSERT_NE(at, std::string::npos);
    // The offset 14 skips "BrushCount 3" with its CR LF, and the 13 characters erased are the
    // header of the first placed brush with its own.
    headless.erase(at + 14, 13);
    EXPECT_THROW(CKELDODoc::OpenText(headless), ArchiveError);
}

// Every line of text starting with prefix removed.
std::string WithoutLines(const std::string& text, const std::string& prefix) {
    std::string out;
    for (size_t begin = 0; begin < text.size();) {
        // The step to the next line relies on a line feed at the end of each line, the last
        // included; text passed in must end with one.
        const size_t end = text.find('\n', begin) + 1;
        if (text.compare(begin, prefix.size(), prefix) != 0)
            out.append(text, begin, end - begin);
        begin = end;
    }
    return out;
}

TEST_F(LevelTest, RecordsWithoutEndLinesKeepTheirOwnValues) {
    Build();
    const std::string text = doc.SaveText();
    // The prefix also matches "End Class CBrushList", so neither records nor lists have an end
    // line left. The reader has to tell from the next header where one stops.
    const std::string endless = WithoutLines(text, "End ");
    EXPECT_EQ(CKELDODoc::OpenText(endless)->SaveText(), text);
    const auto intact = CKELDODoc::OpenText(text);

    // A brush without its matrix is placed at its position; it never takes the next brush's.
    std::string noMatrix = endless;
    // The search starts at the brush list because the scratch brush, written before it, has a
    // matrix of its own.
    const size_t first = noMatrix.find("BMatrix", noMatrix.find("Class CBrushList"));
    noMatrix.erase(first, noMatrix.find('\n', first) + 1 - first);
    auto loaded = CKELDODoc::OpenText(noMatrix);
    const CKeldoBrush& b = *loaded->brushList;
    Matrix4 atPosition;
    atPosition.Translate(b.position[0].x, b.position[0].y, b.position[0].z);
    EXPECT_EQ(b.placement, atPosition);
    // The second brush must still have its own matrix, which shows that the first did not use up
    // that line while looking for one.
    EXPECT_EQ(b.next->placement, intact->brushList->next->placement);

    // A polygon short of a vertex line keeps its vertex rather than the next polygon's.
    std::string shortPolygon = endless;
    // Again the search starts at the placed brushes. Looking for the line feed before "V " finds a
    // line that begins with it, and the 1 added steps past that line feed.
    const size_t v = shortPolygon.find("\nV ", shortPolygon.find("Class CBrushList")) + 1;
    shortPolygon.erase(v, shortPolygon.find('\n', v) + 1 - v);
    auto shortLoaded = CKELDODoc::OpenText(shortPolygon);
    // The polygon still announces four vertices but has three lines, so those fill 0 to 2 and the
    // last stays at zero.
    EXPECT_EQ(shortLoaded->brushList->polys[0].vertices[3], Vector3());
    EXPECT_EQ(shortLoaded->brushList->polys[1].vertices[0], intact->brushList->polys[1].vertices[0]);
}

TEST(DocumentFile, ABrushTheRebuildCannotTakeOpensWithAnEmptyWorld) {
    auto doc = CKELDODoc::OpenText(test::TriangleHeapLevel(700, 1), "heap.kld");
    // Refusing the world does not refuse the level: both brushes are there to be edited, and
    // worldRefusal says which one is in the way and why.
    EXPECT_EQ(doc->CountBrushes(), 2);
    EXPECT_EQ(doc->world.root, nullptr);
    EXPECT_EQ(doc->worldRefusal, "brush 1 \"heap\": its polygons do not form a closed solid");
    // The failed rebuild happened while opening, so it must not count as a change by the user.
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(LevelTest, IndicesAndCountsFromTheFileAreChecked) {
    Build();
    std::string text = doc.SaveText();
    auto replace = [&](const std::string& from, const std::string& to) { ReplaceOnce(text, from, to); };
    // The level has two entities, 0 and 1, so 7 is past the end; the -3 for the group is below the
    // one negative value in use. Both become -1, nothing current.
    replace("CurEnt 1\r\n", "CurEnt 7\r\n");
    replace("CurGroup 1\r\n", "CurGroup -3\r\n");
    auto badIndices = CKELDODoc::OpenText(text);
    EXPECT_EQ(badIndices->currentEntity, -1);
    EXPECT_EQ(badIndices->currentGroup, -1);

    replace("EntCount 2\r\n", "EntCount 2000000000\r\n");
    replace("GroupCount 2\r\n", "GroupCount 999999999\r\n");
    auto loaded = CKELDODoc::OpenText(text);
    // No more elements than the rest of the file has lines.
    EXPECT_LT(loaded->entities.size(), 200u);
    EXPECT_LT(loaded->groups.size(), 200u);

    replace("BrushCount 3\r\n", "BrushCount 2000000000\r\n");
    // Brushes are stricter than entities and groups: a count that the file cannot fill with
    // brushes refuses it.
    EXPECT_THROW(CKELDODoc::OpenText(text), ArchiveError);
}

TEST_F(LevelTest, EveryTruncationOrDamagedLineLoadsOrFailsCleanly) {
    Build();
    const std::string text = doc.SaveText();
    // The offset at which each line starts. The text ends with a line break, so the last entry is
    // the text's length and the loop below stops one short of it.
    std::vector<size_t> starts{0};
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n')
            starts.push_back(i + 1);
    // An emptied line, a header out of place, counts too large or negative, a key without its
    // numbers and a key that no record knows.
    const char* damage[] = {"",  "CKeldoBrush", "NumVrts 99", "NumfBPolys 1000000", "EntCount -5",
                            "V", "x 1 2"};
    int loadedCount = 0, refused = 0;
    // A variant may load or throw ArchiveError; any other exception leaves the lambda and fails
    // the test. One that loads is also saved, so damage that got past the reader has to survive
    // the writer too.
    auto attempt = [&](const std::string& variant) {
        try {
            auto d = CKELDODoc::OpenText(variant);
            d->SaveText();
            ++loadedCount;
        } catch (const ArchiveError&) {
            ++refused;
        }
    };
    for (size_t i = 0; i + 1 < starts.size(); ++i) {
        // Each line gives nine variants: the file cut before it, the file cut halfway through it,
        // and the seven damaged lines in its place with the rest kept.
        attempt(text.substr(0, starts[i]));
        attempt(text.substr(0, starts[i] + (starts[i + 1] - starts[i]) / 2));
        for (const char* d : damage)
            attempt(text.substr(0, starts[i]) + d + "\r\n" + text.substr(starts[i + 1]));
    }
    // If all variants ended the same way, the loop would show little, so both outcomes have to
    // occur.
    EXPECT_GT(loadedCount, 0);
    EXPECT_GT(refused, 0);
}

TEST_F(DocumentTest, LineBreaksInValuesCannotAddLines) {
    CEntity e;
    e.AddPair("classname", "info_null");
    // Written as it stands, this value would close the entity list and open a group list in the
    // middle of an entity.
    e.AddPair("message", "one\r\nEnd CEntList\nClass CGroupList");
    doc.AppendEntity(e);
    CBGroup g;
    g.gName = "two\nlines";
    doc.AppendGroup(g);
    auto loaded = CKELDODoc::OpenText(doc.SaveText());
    ASSERT_EQ(loaded->entities.size(), 1u);
    // Each line break character becomes one blank, so the CR LF after "one" leaves two and the
    // single line feed leaves one.
    EXPECT_EQ(loaded->entities[0].values[1], "one  End CEntList Class CGroupList");
    ASSERT_EQ(loaded->groups.size(), 1u);
    EXPECT_EQ(loaded->groups[0].gName, "two lines");
}

// The names in a folder, sorted.
std::vector<std::string> FolderNames(const TempDir& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        names.push_back(entry.path().filename().string());
    // A directory is listed in no particular order, and the tests compare whole lists.
    std::sort(names.begin(), names.end());
    return names;
}

// While it lives, file writing goes through a disk with room for `room` more bytes and renames
// fail when `renameFails` is set, each with the error the system would give.
class FaultyDisk {
public:
    // The real calls are saved before the table is replaced, since Write and Rename pass on to
    // them. One object may live at a time, because current_ holds a single address.
    FaultyDisk() : saved_(CurrentFileSystemCalls()) {
        current_ = this;
        CurrentFileSystemCalls() = {&Write, &Rename};
    }
    ~FaultyDisk() {
        // The real calls are put back even when a test leaves its scope early.
        CurrentFileSystemCalls() = saved_;
        current_ = nullptr;
    }
    // A copy would have a destructor too and would restore the real calls while the first object
    // was still in use.
    FaultyDisk(const FaultyDisk&) = delete;
    FaultyDisk& operator=(const FaultyDisk&) = delete;

    size_t room = SIZE_MAX;
    bool renameFails = false;

private:
    // The table holds plain function pointers, which carry no object; so the functions are static
    // and find the disk through current_.
    static ssize_t Write(int fd, const void* data, size_t size) {
        if (current_->room == 0) {
            errno = ENOSPC;
            return -1;
        }
        // A write larger than the room is cut short, as the system may do. With room for 100, a
        // write of 4096 bytes returns 100 and the next one fails with ENOSPC, so a caller that
        // ignores the short count is caught.
        const size_t n = std::min(size, current_->room);
        current_->room -= n;
        return current_->saved_.write(fd, data, n);
    }
    // EXDEV is the error for a rename across file systems. By then the new text has been written,
    // so this tests the very last step.
    static int Rename(const char* from, const char* to) {
        if (current_->renameFails) {
            errno = EXDEV;
            return -1;
        }
        return current_->saved_.rename(from, to);
    }

    FileSystemCalls saved_;
    static inline FaultyDisk* current_ = nullptr;
};

TEST_F(LevelTest, SavingGoesThroughATemporaryFileAndAFailedSaveKeepsTheGoodFile) {
    Build();
    TempDir dir;
    const std::string path = dir.File("level.kld");
    std::string error;
    ASSERT_TRUE(doc.SaveFile(path, &error)) << error;
    EXPECT_EQ(doc.pathName, path);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(FolderNames(dir), std::vector<std::string>{"level.kld"});
    const std::string good = ReadWholeFile(path, nullptr).value();
    // Compared as a condition, so a mismatch does not print two whole levels.
    EXPECT_TRUE(good == doc.SaveText());
    auto opened = CKELDODoc::Open(path);
    EXPECT_EQ(opened->SaveText(), doc.SaveText());
    EXPECT_EQ(opened->pathName, path);

    // The level changes, then saving it over the good file fails: the disk fills up after 100
    // bytes, or the last step, the rename, is refused. Each time the failure is reported, the
    // good file is byte for byte as it was, no temporary file is left beside it, and the
    // document still has its changes to save.
    Place(-300, 0, 0);
    // If the new brush did not change the text, an overwritten file could not be told from a kept
    // one.
    ASSERT_NE(doc.SaveText(), good);
    for (const bool renameFails : {false, true}) {
        // Made anew for each round, so the real calls return in between. Reading and listing the
        // folder do not go through it.
        FaultyDisk disk;
        disk.room = renameFails ? SIZE_MAX : 100;
        disk.renameFails = renameFails;
        error.clear();
        EXPECT_FALSE(doc.SaveFile(path, &error)) << renameFails;
        // The message must name both the file and the reason the system gave, so that the user can
        // act on it.
        EXPECT_NE(error.find(path), std::string::npos) << error;
        EXPECT_NE(error.find(std::strerror(renameFails ? EXDEV : ENOSPC)), std::string::npos) << error;
        EXPECT_TRUE(ReadWholeFile(path, nullptr) == good)
            << "the good file changed; rename fails: " << renameFails;
        EXPECT_EQ(FolderNames(dir), std::vector<std::string>{"level.kld"}) << renameFails;
        EXPECT_TRUE(doc.IsModified());
        EXPECT_EQ(doc.pathName, path);
    }

    // A folder where the level would go: the rename fails for real, and leaves nothing either.
    std::filesystem::create_directory(dir.File("folder.kld"));
    EXPECT_FALSE(doc.SaveFile(dir.File("folder.kld"), &error));
    EXPECT_EQ(FolderNames(dir), (std::vector<std::string>{"folder.kld", "level.kld"}));
    EXPECT_TRUE(std::filesystem::is_empty(dir.File("folder.kld")));
    // Removed again so that the listing below can expect the level alone.
    std::filesystem::remove(dir.File("folder.kld"));

    // A folder that does not exist: reported, and nothing is written.
    EXPECT_FALSE(doc.SaveFile(dir.File("missing/level.kld"), &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(FolderNames(dir), std::vector<std::string>{"level.kld"});
    // The path changes when a save succeeds; after the failed ones it still names the good file.
    EXPECT_EQ(doc.pathName, path);

    { std::ofstream(path, std::ios::binary | std::ios::trunc) << "Class CBrushList\r\n"; }
    // A file that stops right after a list header and a file that is not there are refused with
    // the same exception, so a caller has one type to catch.
    EXPECT_THROW(CKELDODoc::Open(path), ArchiveError);
    EXPECT_THROW(CKELDODoc::Open(dir.File("absent.kld")), ArchiveError);
}

} // namespace
} // namespace keldo::test
