// SPDX-License-Identifier: GPL-2.0-or-later
#include "CsgScene.h"

#include "archive/TextArchive.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <sstream>

namespace keldo::test {
namespace {

// Checks the text record of a CConstructiveBsp: a tree is written through a TextArchive, read back
// and written again, and the texts are compared instead of the two trees. Trees come from Scene
// brushes, from nodes linked by hand, or from literal records when a test needs missing keys, bad
// counts or deep nesting. ArchiveError is the one exception these tests accept from a read that
// refuses its input.
std::string Written(const CConstructiveBsp& t) {
    TextArchive ar = TextArchive::ForWriting();
    t.Write(ar);
    return ar.TakeOutput();
}

// An ArchiveError from Read passes to the caller, which the tests for refused and damaged records
// count on.
void ReadText(CConstructiveBsp& t, const std::string& text) {
    TextArchive ar = TextArchive::FromText(text);
    t.Read(ar);
}

// getline cuts at the LF and the CR before it is dropped here, so "a\r\n\r\n" gives "a" and an
// empty line.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) {
        if (!l.empty() && l.back() == '\r')
            l.pop_back();
        out.push_back(l);
    }
    return out;
}

// A small world with split polygons and fragment chains.
void BuildWorld(Scene& s) {
    s.Apply({{0, 0, 0}, {256, 256, 256}});
    s.Apply({{128, 128, 0}, {128, 128, 128}, BRUSH_SUBTRACT});
    s.Apply({{0, 0, 160}, {64, 64, 128}});
}

TEST(WorldRecord, EmptyWorldIsThreeLines) {
    CConstructiveBsp t;
    // A null root is written as a count of 0 with no child keys after it, and must read back as
    // null, not as an empty node.
    EXPECT_EQ(Written(t), "CConstructiveBsp1\r\nCoCount 0\r\nEnd CConstructiveBsp\r\n");
    CConstructiveBsp u;
    ReadText(u, Written(t));
    EXPECT_EQ(u.root, nullptr);
}

TEST(WorldRecord, BackSubtreeIsWrittenBeforeFront) {
    CConstructiveBsp t;
    // Makes a triangle at height z, so the z of a vertex line tells which node it was written for.
    auto node = [](double z) {
        BspNode* n = CConstructiveBsp::NewNode();
        CKeldoPoly p;
        p.AddVertex({0, 0, z});
        p.AddVertex({1, 0, z});
        p.AddVertex({1, 1, z});
        n->SetPolygon(p);
        return n;
    };
    t.root = node(0);
    t.root->back = node(-1);
    t.root->front = node(1);
    t.root->coplanar = node(0);
    std::vector<std::string> keys;
    // Keeps the lines that show the order of the tree. The space in "nB " shuts out longer keys
    // with the same start, and a vertex line shrinks to its last number: "V 1 0 -1" becomes "V
    // z=-1".
    for (const std::string& l : Lines(Written(t)))
        if (l.rfind("CoCount", 0) == 0 || l.rfind("nB ", 0) == 0 || l.rfind("nF", 0) == 0 ||
            l.rfind("V ", 0) == 0)
            keys.push_back(l.substr(0, 1) == "V" ? "V z=" + l.substr(l.rfind(' ') + 1) : l);
    // CoCount 2 stands for the root and its coplanar node, hence six vertex lines at z 0. After
    // the root's nB 1 comes the whole back subtree, closed by its own nB 0 and nF 0, before the
    // root's nF 1.
    const std::vector<std::string> expected{
        "CoCount 2", "V z=0",     "V z=0",  "V z=0",  "V z=0",  "V z=0", "V z=0",
        "nB 1",      "CoCount 1", "V z=-1", "V z=-1", "V z=-1", "nB 0",  "nF 0",
        "nF 1",      "CoCount 1", "V z=1",  "V z=1",  "V z=1",  "nB 0",  "nF 0"};
    EXPECT_EQ(keys, expected);
}

TEST(WorldRecord, RoundTripKeepsEveryPolygonAndValue) {
    Scene s;
    BuildWorld(s);
    const std::string text = Written(s.world);
    CConstructiveBsp u;
    ReadText(u, text);
    EXPECT_EQ(Written(u), text);
    EXPECT_EQ(PolygonCount(u), PolygonCount(s.world));
    // The record carries brush ids; after relinking, the brush pointer of each visible polygon
    // must lead to the brush with the id in nBid.
    u.RelinkBrushes(s.brushes.front().get());
    for (const BspNode* p : VisiblePolygons(u))
        ASSERT_TRUE(p->brush && p->brush->id == p->nBid);
    // Keys are found without regard to case.
    std::string lower = text;
    // The lambda takes unsigned char because tolower is undefined for most negative values.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    CConstructiveBsp v;
    ReadText(v, lower);
    EXPECT_EQ(Written(v), text);
}

TEST(WorldRecord, AbsentRecordLeavesTheWorldEmptyAndTheFileWhereItWas) {
    Scene s;
    BuildWorld(s);
    // In the second text an End line stands before the header, and the search must not go past it.
    // The world is filled beforehand, so a null root shows that Read drops the old tree even when
    // it finds no record.
    for (const std::string& text :
         {std::string("CEntity\r\nkey value\r\nEnd CEntity\r\n"),
          std::string("End CConstructiveBsp\r\nCConstructiveBsp1\r\nCEntity\r\n")}) {
        TextArchive ar = TextArchive::FromText(text);
        s.world.Read(ar);
        EXPECT_EQ(s.world.root, nullptr);
        EXPECT_EQ(ar.Position(), 0u);
    }
    // After a record the following records are still found.
    TextArchive ar = TextArchive::FromText(Written(s.world) + "CEntity\r\n");
    CConstructiveBsp u;
    u.Read(ar);
    EXPECT_TRUE(ar.FindKey("CEntity"));
}

TEST(WorldRecord, MissingKeysTakeTheirDefaults) {
    // nValid, nBid, nPolNum and nF are left out, while nB 1 announces a back child whose own count
    // is 0.
    const std::string text =
        "CConstructiveBsp1\r\nCoCount 1\r\nCKeldoPoly\r\nNumVrts 3\r\nV 0 0 0\r\nV 1 0 0\r\n"
        "V 1 1 0\r\nEnd CKeldoPoly\r\nnB 1\r\nCoCount 0\r\nEnd CConstructiveBsp\r\n";
    CConstructiveBsp t;
    ReadText(t, text);
    ASSERT_NE(t.root, nullptr);
    EXPECT_EQ(t.root->nValid, 1);
    EXPECT_EQ(t.root->nBid, -1);
    EXPECT_EQ(t.root->nPolNum, 0);
    EXPECT_EQ(t.root->poly.vertexCount, 3);
    // The back child's record is invalid: it stays as a node without vertices.
    ASSERT_NE(t.root->back, nullptr);
    EXPECT_EQ(t.root->back->poly.vertexCount, 0);
    EXPECT_EQ(t.root->front, nullptr);
}

TEST(WorldRecord, HugeCountIsRefusedBeforeAnythingIsMade) {
    CConstructiveBsp t;
    // Two billion still fits a 32-bit int, so the refusal has to come from judging the count, not
    // from a failed number conversion.
    EXPECT_THROW(ReadText(t, "CConstructiveBsp1\r\nCoCount 2000000000\r\nCKeldoPoly\r\nNumVrts 0\r\n"),
                 ArchiveError);
    EXPECT_EQ(t.root, nullptr);
    EXPECT_THROW(ReadText(t, "CConstructiveBsp1\r\nCoCount -5\r\n"), ArchiveError);
}

TEST(WorldRecord, DeepNestingIsReadWithoutRecursion) {
    std::string text = "CConstructiveBsp1\r\n";
    constexpr int kDepth = 30000;
    // Each node announces a back child, and the next turn of the loop supplies it, so the tree is
    // one chain of back links.
    for (int i = 0; i < kDepth; ++i)
        text += "CoCount 1\r\nCKeldoPoly\r\nNumVrts 3\r\nV 0 0 " + std::to_string(i) + "\r\nV 1 0 " +
                std::to_string(i) + "\r\nV 0 1 " + std::to_string(i) + "\r\nEnd CKeldoPoly\r\nnB 1\r\n";
    // This closes the chain with an empty child, the one node beyond kDepth. The text has no End
    // line and is still accepted.
    text += "CoCount 0\r\n";
    CConstructiveBsp t;
    ReadText(t, text);
    t.CollectStatistics();
    EXPECT_EQ(t.nodeCount, kDepth + 1);
    CConstructiveBsp u;
    ReadText(u, Written(t));
    u.CollectStatistics();
    EXPECT_EQ(u.nodeCount, kDepth + 1);
}

// Every truncation and every line replaced by garbage either loads or is refused with ArchiveError.
TEST(WorldRecord, DamagedRecordsLoadOrFailCleanly) {
    Scene s;
    s.Apply({{0, 0, 0}, {128, 128, 128}});
    s.Apply({{64, 64, 0}, {64, 64, 64}, BRUSH_SUBTRACT});
    const std::vector<std::string> lines = Lines(Written(s.world));
    auto load = [](const std::string& text) {
        CConstructiveBsp t;
        try {
            ReadText(t, text);
        } catch (const ArchiveError&) {
        }
        // Runs after a refused read as well, so whatever tree is left must still be fit to walk.
        t.CollectStatistics();
    };
    // Goes from the empty text, cut 0, up to the complete record.
    for (size_t cut = 0; cut <= lines.size(); ++cut) {
        std::string text;
        for (size_t i = 0; i < cut; ++i)
            text += lines[i] + "\r\n";
        load(text);
    }
    for (const char* garbage :
         {"", "CoCount 99999", "NumVrts 40", "nB 1", "nF x", "CKeldoPoly", "V nan nan nan"})
        for (size_t at = 0; at < lines.size(); ++at) {
            std::string text;
            for (size_t i = 0; i < lines.size(); ++i)
                text += (i == at ? std::string(garbage) : lines[i]) + "\r\n";
            load(text);
        }
}

} // namespace
} // namespace keldo::test
