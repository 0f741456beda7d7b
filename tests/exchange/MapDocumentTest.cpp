// SPDX-License-Identifier: GPL-2.0-or-later
// The .map exchange on a level document: what the Export and Import commands do.

#include "brushes/Brush.h"
#include "brushes/PrimitiveValues.h"
#include "document/CommandIds.h"
#include "document/Document.h"
#include "entities/Entity.h"
#include "exchange/MapFile.h"
#include "platform/Files.h"
#include "settings/GlobalSettings.h"
#include "support/Fakes.h"
#include "support/TestSupport.h"

#include "CorpusMaps.h"
#include "SolidChecks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace keldo {
namespace {

// Drives the map import and export through a level document and checks what the user would find
// afterwards: the brush list, the entities, the modified mark, the undo history and the prompts.
// Most tests write a map text to a temporary directory, import it with scripted prompts standing
// in for the dialogs, and inspect the document. The round trip exports and imports again, then
// parses both exported files to compare their planes and pairs. The corpus test compares each
// imported level with a block count of its text. Brushes flattens the document's linked list in
// order, so tests can index it.
std::vector<CKeldoBrush*> Brushes(CKELDODoc& doc) {
    std::vector<CKeldoBrush*> out;
    for (CKeldoBrush* b = doc.brushList; b; b = b->next)
        out.push_back(b);
    return out;
}

const char* kMap =
    "// written elsewhere\n"
    "{\n\"classname\" \"worldspawn\"\n\"wad\" \"gfx/base.wad\"\n"
    "{\n"
    "( 0 0 0 ) ( 0 64 0 ) ( 0 0 64 ) a 0 0 0 1 1\n( 64 0 0 ) ( 64 0 64 ) ( 64 64 0 ) a 0 0 0 1 1\n"
    "( 0 0 0 ) ( 0 0 64 ) ( 64 0 0 ) a 0 0 0 1 1\n( 0 64 0 ) ( 64 64 0 ) ( 0 64 64 ) a 0 0 0 1 1\n"
    "( 0 0 0 ) ( 64 0 0 ) ( 0 64 0 ) a 0 0 0 1 1\n( 0 0 64 ) ( 0 64 64 ) ( 64 0 64 ) last 0 0 0 1 1\n"
    "}\n}\n"
    "{\n\"classname\" \"light\"\n\"origin\" \"10.75 -3.5 5\"\n}\n"
    "{\n\"classname\" \"func_door\"\n\"message\" \"two\nlines\"\n"
    "{\n"
    "( 0 0 0 ) ( 0 64 0 ) ( 0 0 64 ) d 0 0 0 1 1\n( 64 0 0 ) ( 64 0 64 ) ( 64 64 0 ) d 0 0 0 1 1\n"
    "( 0 0 0 ) ( 0 0 64 ) ( 64 0 0 ) d 0 0 0 1 1\n( 0 64 0 ) ( 64 64 0 ) ( 0 64 64 ) d 0 0 0 1 1\n"
    "( 0 0 0 ) ( 64 0 0 ) ( 0 64 0 ) d 0 0 0 1 1\n( 0 0 64 ) ( 0 64 64 ) ( 64 0 64 ) d 0 0 0 1 1\n"
    "}\n}\n";

TEST(MapDocument, ImportAppendsBrushesAndEntitiesAndMarksTheLevelModified) {
    test::TempDir dir;
    ASSERT_TRUE(WriteFileAtomically(dir.File("in.map"), kMap, nullptr));
    CKELDODoc doc;
    test::ScriptedPrompts prompts;
    ASSERT_TRUE(ImportMap(doc, dir.File("in.map"), prompts));
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_TRUE(doc.IsModified());
    auto brushes = Brushes(doc);
    ASSERT_EQ(brushes.size(), 2u);
    // The brush takes the texture name of the final face in its block; the five faces before it
    // use "a".
    EXPECT_EQ(brushes[0]->name, "last");
    EXPECT_FALSE(brushes[0]->IsEntityBrush());
    EXPECT_EQ(brushes[0]->operation, BRUSH_ADD);
    EXPECT_TRUE(brushes[1]->IsEntityBrush());
    // The index counts from zero and leaves the world out: the light is 0 and the door is 1.
    EXPECT_EQ(brushes[1]->entity, 1);
    ASSERT_EQ(doc.entities.size(), 2u);
    EXPECT_EQ(doc.currentEntity, 1);
    // Quake's (10.75, -3.5, 5) is the editor's (10, 5, -3), fractions truncated.
    EXPECT_EQ(doc.entities[0].eOrigin, (Vector3{10, 5, -3}));
    EXPECT_EQ(doc.entities[0].GetValue("origin"), "10 5 -3");
    // The break inside the quoted value is dropped without a space in its place.
    EXPECT_EQ(doc.entities[1].GetValue("message"), "twolines");
    // The world polygons are read below, so they are brought up to date first.
    brushes[0]->UpdateWorld();
    const std::vector<CKeldoPoly> polys(brushes[0]->worldPolys.begin(), brushes[0]->worldPolys.end());
    EXPECT_EQ(test::ClosedConvexProblem(polys), "");

    // A second import appends again; entity brushes name the new entities.
    ASSERT_TRUE(ImportMap(doc, dir.File("in.map"), prompts));
    brushes = Brushes(doc);
    ASSERT_EQ(brushes.size(), 4u);
    // The first import took entities 0 and 1, so the second light is 2 and the second door is 3. A
    // brush that kept the index from its file would be tied to the first door.
    EXPECT_EQ(brushes[3]->entity, 3);
    EXPECT_EQ(doc.entities.size(), 4u);
}

TEST(MapDocument, ImportErrorsLeaveTheLevelAsItWas) {
    test::TempDir dir;
    CKELDODoc doc;
    test::ScriptedPrompts prompts;
    EXPECT_FALSE(ImportMap(doc, dir.File("missing.map"), prompts));
    EXPECT_TRUE(prompts.messages.empty()); // no file: nothing happens
    // The text starts with a key where the world's opening brace belongs. The reported token keeps
    // its own quotes, which is why they appear doubled in the message.
    ASSERT_TRUE(WriteFileAtomically(dir.File("bad.map"), "\"classname\" \"worldspawn\" }", nullptr));
    EXPECT_FALSE(ImportMap(doc, dir.File("bad.map"), prompts));
    EXPECT_EQ(
        prompts.messages,
        (std::vector<std::string>{dir.File("bad.map") + ": line 1: expected \"{\" to open the world entity, "
                                                        "found \"\"classname\"\""}));
    EXPECT_EQ(doc.brushList, nullptr);
    EXPECT_TRUE(doc.entities.empty());
    EXPECT_FALSE(doc.IsModified());
}

TEST(MapDocument, ARefusedImportChangesNothingAndLeavesNothingToUndo) {
    test::TempDir dir;
    CKELDODoc doc;
    test::ScriptedPrompts seen;
    // The command gets its file name and shows its messages through the document's prompts, so
    // they are set before it runs. Each name pushed to openFiles answers one request for a file.
    doc.SetPrompts(&seen);
    seen.openFiles.push_back(dir.File("in.map"));
    ASSERT_TRUE(WriteFileAtomically(dir.File("in.map"), kMap, nullptr));
    doc.OnCommand(cmd::kImportMap);
    ASSERT_EQ(Brushes(doc).size(), 2u);
    // The import of two brushes and two entities counts as a single step to undo.
    ASSERT_EQ(doc.history.UndoCount(), 1u);
    // The saved text stands for the whole level, so one comparison after the refused import covers
    // brushes and entities together.
    const std::string before = doc.SaveText();
    // The second entity's brush loses its closing brace: the whole file is refused.
    std::string broken = kMap;
    broken.erase(broken.rfind("}\n}\n"), 2);
    ASSERT_TRUE(WriteFileAtomically(dir.File("broken.map"), broken, nullptr));
    seen.openFiles.push_back(dir.File("broken.map"));
    doc.OnCommand(cmd::kImportMap);
    EXPECT_EQ(seen.messages.back(),
              dir.File("broken.map") +
                  ": line 30: expected \"}\" to close the entity opened on line 18, found the "
                  "end of the file");
    EXPECT_EQ(doc.SaveText(), before);
    EXPECT_EQ(doc.history.UndoCount(), 1u);
}

// Faults of geometry do not refuse a file as faults of syntax do: the import succeeds, keeps what
// can be used and reports the rest.
TEST(MapDocument, WhatTheImportLeavesOutIsListedWithItsLines) {
    // A face without a plane, a plane twice, a plane that misses the brush, and two brushes
    // that enclose nothing: three faces, and a box without its top.
    const std::string map =
        std::string("{\n\"classname\" \"worldspawn\"\n{\n") +
        "( 0 0 0 ) ( 0 64 0 ) ( 0 0 64 ) a 0 0 0 1 1\n( 64 0 0 ) ( 64 0 64 ) ( 64 64 0 ) a 0 0 0 1 1\n"
        "( 0 0 0 ) ( 1 1 1 ) ( 2 2 2 ) a 0 0 0 1 1\n"
        "( 0 0 0 ) ( 0 0 64 ) ( 64 0 0 ) a 0 0 0 1 1\n( 0 64 0 ) ( 64 64 0 ) ( 0 64 64 ) a 0 0 0 1 1\n"
        "( 0 0 0 ) ( 64 0 0 ) ( 0 64 0 ) a 0 0 0 1 1\n( 0 0 64 ) ( 0 64 64 ) ( 64 0 64 ) a 0 0 0 1 1\n"
        "( 0 0 64 ) ( 0 64 64 ) ( 64 0 64 ) a 0 0 0 1 1\n"
        "( 0 0 200 ) ( 0 64 200 ) ( 64 0 200 ) a 0 0 0 1 1\n}\n"
        "{\n( 0 0 0 ) ( 0 64 0 ) ( 0 0 64 ) a 0 0 0 1 1\n( 64 0 0 ) ( 64 0 64 ) ( 64 64 0 ) a 0 0 0 1 1\n"
        "( 0 0 0 ) ( 0 0 64 ) ( 64 0 0 ) a 0 0 0 1 1\n}\n"
        "{\n( 0 0 0 ) ( 0 64 0 ) ( 0 0 64 ) a 0 0 0 1 1\n( 64 0 0 ) ( 64 0 64 ) ( 64 64 0 ) a 0 0 0 1 1\n"
        "( 0 0 0 ) ( 0 0 64 ) ( 64 0 0 ) a 0 0 0 1 1\n( 0 64 0 ) ( 64 64 0 ) ( 0 64 64 ) a 0 0 0 1 1\n"
        "( 0 0 0 ) ( 64 0 0 ) ( 0 64 0 ) a 0 0 0 1 1\n}\n}\n";
    test::TempDir dir;
    ASSERT_TRUE(WriteFileAtomically(dir.File("odd.map"), map, nullptr));
    CKELDODoc doc;
    test::ScriptedPrompts prompts;
    ASSERT_TRUE(ImportMap(doc, dir.File("odd.map"), prompts));
    // The first block has nine faces, and six remain once the three faulty ones are left out,
    // which still make a closed box.
    ASSERT_EQ(Brushes(doc).size(), 1u); // only the first brush is a solid
    Brushes(doc)[0]->UpdateWorld();
    EXPECT_EQ(
        test::ClosedConvexProblem({Brushes(doc)[0]->worldPolys.begin(), Brushes(doc)[0]->worldPolys.end()}),
        "");
    const std::string name = dir.File("odd.map");
    ASSERT_EQ(prompts.messages.size(), 1u);
    // The 5 is three faces left out of the first brush plus two whole brushes. They share one
    // message, and the particulars go to the details.
    EXPECT_EQ(prompts.messages[0], "Imported " + name +
                                       " with 5 warnings: faces and brushes that enclose no "
                                       "solid were left out (see the details).");
    ASSERT_EQ(prompts.details.size(), 1u);
    EXPECT_EQ(prompts.details[0],
              name + ": line 6: warning: face left out: its three points lie on one line\n" + name +
                  ": line 11: warning: face left out: its plane is an earlier face's\n" + name +
                  ": line 12: warning: face left out: its plane does not touch the brush\n" + name +
                  ": line 14: warning: brush left out: fewer than 4 faces are left\n" + name +
                  ": line 19: warning: brush left out: its faces do not enclose a solid\n");
}

TEST(MapDocument, ExportImportExportThroughTheDocumentKeepsPlanesAndPairs) {
    test::TempDir dir;
    CKELDODoc doc;
    test::ScriptedPrompts prompts;
    ASSERT_TRUE(WriteFileAtomically(dir.File("in.map"), kMap, nullptr));
    ASSERT_TRUE(ImportMap(doc, dir.File("in.map"), prompts));
    // The exported "wad" value comes from the global settings, not from the imported world pair,
    // so it is set here for the text check below.
    Globals().wadPath = "gfx/base.wad";
    std::string error;
    ASSERT_TRUE(ExportMap(doc, dir.File("first.map"), &error)) << error;
    CKELDODoc again;
    ASSERT_TRUE(ImportMap(again, dir.File("first.map"), prompts));
    ASSERT_TRUE(ExportMap(again, dir.File("second.map"), &error)) << error;
    // The settings are shared by the whole process, so the default path is put back before later
    // tests see it.
    Globals().wadPath = GlobalSettings{}.wadPath;
    const std::string first = *ReadWholeFile(dir.File("first.map"), nullptr);
    const MapParseResult a = ParseMapText(first);
    const MapParseResult b = ParseMapText(*ReadWholeFile(dir.File("second.map"), nullptr));
    // The files are compared by their planes and not as text.
    EXPECT_EQ(test::PlaneSet(a.map.world.brushes), test::PlaneSet(b.map.world.brushes));
    ASSERT_EQ(a.map.entities.size(), 2u);
    ASSERT_EQ(b.map.entities.size(), 2u);
    EXPECT_EQ(a.map.entities[1].pairs, b.map.entities[1].pairs);
    EXPECT_EQ(test::PlaneSet(a.map.entities[1].brushes), test::PlaneSet(b.map.entities[1].brushes));
    EXPECT_NE(first.find("\"wad\" \"gfx/base.wad\"\n"), std::string::npos);
    // The origin keeps its text while the light stays where it puts it.
    EXPECT_NE(first.find("{\n\"classname\"\t\"light\"\n\"origin\"\t\"10.75 -3.5 5\"\n}\n"),
              std::string::npos);
    // The pairs are written before the entity's brushes, and the message has already lost its line
    // break on import.
    EXPECT_NE(first.find("\"message\"\t\"twolines\"\n{\n"), std::string::npos);
}

TEST(MapDocument, EveryCorpusMapImportsIntoALevel) {
    const auto maps = test::CorpusMaps();
    if (maps.empty())
        KELDO_SKIP_UNLESS_CI("no corpus");
    // The exact number catches a corpus that is only partly there, which the loop alone would
    // accept.
    EXPECT_EQ(maps.size(), 12u);
    for (const auto& path : maps) {
        const std::string name = path.filename().string();
        const test::BlockCount expected = test::CountBlocks(*ReadWholeFile(path.string(), nullptr));
        CKELDODoc doc;
        test::ScriptedPrompts prompts;
        ASSERT_TRUE(ImportMap(doc, path.string(), prompts)) << name;
        EXPECT_TRUE(prompts.messages.empty()) << name;
        EXPECT_TRUE(doc.IsModified()) << name;
        EXPECT_EQ(doc.CountBrushes(), expected.brushes) << name;
        EXPECT_EQ(static_cast<int>(doc.entities.size()), expected.entities) << name;
        // The world's brushes come first, then each entity's own, linked to it.
        int world = 0, owned = 0;
        for (CKeldoBrush* b = doc.brushList; b; b = b->next) {
            if (!b->IsEntityBrush()) {
                // The owned count must still be zero whenever a world brush turns up; a later one
                // would mean that the two groups are mixed.
                EXPECT_EQ(owned, 0) << name << ": a world brush after an entity's";
                ++world;
                continue;
            }
            ++owned;
            // A negative index would mean that the brush is marked as an entity's but belongs to
            // none in the list.
            EXPECT_GE(doc.EntityOf(*b), 0) << name;
        }
        EXPECT_EQ(world, expected.worldBrushes) << name;
        EXPECT_EQ(owned, expected.brushes - expected.worldBrushes) << name;
    }
}

} // namespace
} // namespace keldo
