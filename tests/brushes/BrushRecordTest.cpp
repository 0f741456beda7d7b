// SPDX-License-Identifier: GPL-2.0-or-later
#include "BrushTestSupport.h"

#include "brushes/PrimitiveValues.h"
#include "archive/TextArchive.h"

#include <gtest/gtest.h>

#include <string>

namespace keldo {
namespace {

using test::Near;

// Checks the text record of a brush by writing it to memory, comparing the text or reading it into
// another brush, and by feeding in hand-made and damaged records. Reading lays the record over the
// brush as it is: some absent keys leave their field alone and others fall back to a default, so
// several tests fill fields beforehand to tell the two apart. The brush's own transform set is
// stored and the live values are filled from it on reading, while the group set is not written. A
// damaged record ends in an ArchiveError carrying the file name given to the reader.
std::string Written(const CKeldoBrush& b) {
    TextArchive ar = TextArchive::ForWriting();
    b.Write(ar);
    return ar.TakeOutput();
}

// Does not reset the brush first, so earlier values show through wherever the record has no key
// for them.
void ReadInto(CKeldoBrush& b, const std::string& text) {
    TextArchive ar = TextArchive::FromText(text, "level.kld");
    b.Read(ar);
}

TEST(BrushRecord, WritesTheKeysInOrderWithTheirFormats) {
    CKeldoBrush b;
    b.operation = 1;
    b.name = "*water1";
    b.group = 2;
    b.flags = 5;
    b.entity = 3;
    b.id = 17;
    b.position[0] = {1.5, -2, 1.0 / 3};
    b.rotation[0] = {2048, 0, 0};
    b.scale[0] = {1, 2, 3};
    b.shear[0] = {0, 0.25, 0};
    b.position[1] = {99, 99, 99}; // the group set is not written
    // "Pos" and "BMatrix" are written independently, so both are set here. The matrix goes out row
    // by row with the translation in the fourth column, which puts 1.5, -2 and 1/3 at the fourth,
    // eighth and twelfth number.
    b.placement.Translate(1.5, -2, 1.0 / 3);
    EXPECT_EQ(Written(b), "CKeldoBrush\r\n"
                          "TranT 1\r\n"
                          "Name *water1\r\n"
                          "BGroup 2\r\n"
                          "BFlags 5\r\n"
                          "BEnt 3\r\n"
                          "BBid 17\r\n"
                          "Pos 1.5 -2 0.3333333333333333\r\n"
                          "Rot 2048 0 0\r\n"
                          "Scl 1 2 3\r\n"
                          "Shr 0 0.25 0\r\n"
                          "NumfBPolys 0\r\n"
                          "BMatrix 1 0 0 1.5 0 1 0 -2 0 0 1 0.3333333333333333 0 0 0 1\r\n"
                          "End CKeldoBrush\r\n");
}

TEST(BrushRecord, RoundTripKeepsEveryWrittenField) {
    CKeldoBrush b;
    BoxValues hollow;
    hollow.hollow = true;
    hollow.topX = 64.5;
    GenerateBox(hollow, b);
    b.polys[3].texture = {8, 16, 15, 0.5, 2};
    // 0.25 and 7.5 do not fit the whole-number fields of "PTexData", so this face depends on the
    // optional exact line, while face 3 above does without it.
    b.polys[5].texture = {0.25, -3, 7.5, 1, 1};
    b.polys[5].texture.name = TextureName("trim");
    // Has to come after GenerateBox, which drops the points of the faces. There is one entry for
    // each of the twelve faces.
    b.facePoints.assign(12, PlanePoints{{{1, 2, 3}, {4.5, 5, 6}, {7, 8, 9.25}}});
    b.operation = 1;
    b.name = "tech 05"; // the name is the rest of the line, blanks included
    b.group = 4;
    b.flags = 3;
    b.entity = 1;
    b.id = 9;
    b.position[0] = {10, 20, 30};
    b.rotation[0] = {512, -100, 4096};
    b.scale[0] = {0.5, 1, 2};
    b.shear[0] = {0.125, 0, -1};
    // The turn of 1024 deliberately does not match the rotation of 512, so a placement rebuilt
    // from the other fields would not compare equal.
    b.placement.RotateY(1024);
    b.placement.Translate(10, 20, 30);

    CKeldoBrush r;
    ReadInto(r, Written(b));
    EXPECT_EQ(r.operation, 1);
    EXPECT_EQ(r.name, "tech 05");
    EXPECT_EQ(r.group, 4);
    EXPECT_EQ(r.flags, 3);
    EXPECT_EQ(r.entity, 1);
    EXPECT_EQ(r.id, 9);
    EXPECT_EQ(r.position[0], b.position[0]);
    EXPECT_EQ(r.livePosition[0], b.position[0]);
    EXPECT_EQ(r.rotation[0], b.rotation[0]);
    EXPECT_EQ(r.liveRotation[0], b.rotation[0]);
    EXPECT_EQ(r.scale[0], b.scale[0]);
    EXPECT_EQ(r.shear[0], b.shear[0]);
    ASSERT_EQ(r.polyCount, 12);
    for (int i = 0; i < 12; ++i) {
        ASSERT_EQ(r.polys[i].vertexCount, 4);
        for (int v = 0; v < 4; ++v)
            EXPECT_EQ(r.polys[i].vertices[v], b.polys[i].vertices[v]);
        EXPECT_EQ(r.polys[i].texture, b.polys[i].texture);
        EXPECT_EQ(r.FaceName(i), b.FaceName(i));
    }
    EXPECT_EQ(r.FaceName(5).str(), "trim");
    EXPECT_EQ(r.FaceName(4).str(), "tech 05");
    EXPECT_EQ(r.facePoints, b.facePoints);
    EXPECT_EQ(r.placement, b.placement); // every number comes back exactly
}

TEST(BrushRecord, ConsecutiveRecordsReadOneAfterTheOther) {
    CKeldoBrush a, b;
    a.id = 1;
    b.id = 2;
    GenerateBox(BoxValues{}, b);
    // The first record has no polygons and the second has six, so a reader that ran past the first
    // end line would give the first brush the second one's id or faces.
    TextArchive ar = TextArchive::FromText(Written(a) + Written(b));
    CKeldoBrush ra, rb;
    ra.Read(ar);
    rb.Read(ar);
    EXPECT_EQ(ra.id, 1);
    EXPECT_EQ(ra.polyCount, 0);
    EXPECT_EQ(rb.id, 2);
    EXPECT_EQ(rb.polyCount, 6);
    EXPECT_EQ(ar.RemainingLines(), 0u);
}

TEST(BrushRecord, ReaderDefaultsForAbsentKeys) {
    CKeldoBrush b;
    // These values differ from those of a new brush, for example an id of 5 against -1, so a field
    // that was kept can be told from one that was reset.
    b.id = 5;
    b.name = "kept";
    b.group = 7;
    b.scale[0] = {2, 2, 2};
    GenerateBox(BoxValues{}, b);
    ReadInto(b, "CKeldoBrush\r\nPos 10 20 30\r\nEnd CKeldoBrush\r\n");
    EXPECT_EQ(b.id, -1);       // "BBid" absent
    EXPECT_EQ(b.polyCount, 0); // "NumfBPolys" absent
    EXPECT_EQ(b.name, "kept"); // other keys absent: the field stays
    EXPECT_EQ(b.group, 7);
    EXPECT_EQ(b.scale[0], Vector3(2, 2, 2));
    EXPECT_EQ(b.livePosition[0], Vector3(10, 20, 30));
    Matrix4 at;
    at.Translate(10, 20, 30); // "BMatrix" absent: placed at "Pos"
    EXPECT_EQ(b.placement, at);
}

TEST(BrushRecord, AStoredMatrixIsUsedAsWritten) {
    CKeldoBrush b;
    // The matrix and "Pos" disagree on purpose: the origin comes out at the matrix's (5, 6, 7),
    // not at (10, 20, 30).
    ReadInto(b, "CKeldoBrush\nPos 10 20 30\nBMatrix 2 0 0 5 0 2 0 6 0 0 2 7 0 0 0 1\nEnd CKeldoBrush\n");
    EXPECT_TRUE(Near(b.WorldOrigin(), {5, 6, 7}));
    EXPECT_EQ(b.placement.m[0][0], 2);
}

TEST(BrushRecord, KeysAreFoundIgnoringCaseIndentAndBlankLines) {
    CKeldoBrush b;
    ReadInto(b, "ckeldobrush\n\n\ttrant 1\n  name Door \nbbid 3\nrot 2048 0 0\nnumfbpolys 1\n"
                "ckeldopoly\nnumvrts 3\nv 1 0 0\nv 0 0 0\nv 0 1 0\nend ckeldopoly\nend ckeldobrush\n");
    EXPECT_EQ(b.operation, 1);
    // The blank behind the name in the text is trimmed, and the case of a value is kept although
    // keys ignore it.
    EXPECT_EQ(b.name, "Door");
    EXPECT_EQ(b.id, 3);
    ASSERT_EQ(b.polyCount, 1);
    // A "Rot" of 2048 0 0 turns the brush 90 degrees about Y.
    b.UpdateWorld();
    EXPECT_TRUE(Near(b.worldPolys[0].vertices[0], {0, 0, 1}, 1e-12));
}

TEST(BrushRecord, UnparsableNumbersLeaveFieldsAlone) {
    CKeldoBrush b;
    b.group = 4;
    b.position[0] = {1, 2, 3};
    // Covers a key with no value at all, a word where a number belongs, and a vector that breaks
    // off after its first number.
    ReadInto(b, "CKeldoBrush\nBGroup\nBFlags x\nPos 7 oops 9\nNumfBPolys many\nEnd CKeldoBrush\n");
    EXPECT_EQ(b.group, 4);
    EXPECT_EQ(b.flags, 1);
    EXPECT_EQ(b.position[0], Vector3(7, 2, 3)); // as sscanf: up to the first failure
    EXPECT_EQ(b.polyCount, 0);
}

TEST(BrushRecord, DamagedRecordsAreRefusedWithAnArchiveError) {
    struct Case {
        const char* what;
        std::string text;
    };
    // One polygon takes four lines here, so a count of 4 would need sixteen lines where five
    // follow.
    const std::string poly = "CKeldoPoly\nNumVrts 1\nV 1 2 3\nEnd CKeldoPoly\n";
    const Case cases[] = {
        {"no header", "TranT 1\nEnd CKeldoBrush\n"},
        {"empty input", ""},
        {"negative count", "CKeldoBrush\nNumfBPolys -1\nEnd CKeldoBrush\n"},
        {"count beyond the file", "CKeldoBrush\nNumfBPolys 2147483647\n" + poly + "End CKeldoBrush\n"},
        {"count just beyond the file", "CKeldoBrush\nNumfBPolys 4\n" + poly + "End CKeldoBrush\n"},
        {"fewer polygons than counted", "CKeldoBrush\nNumfBPolys 2\n" + poly + "End CKeldoBrush\n\n\n\n\n\n"},
        {"polygon over capacity", "CKeldoBrush\nNumfBPolys 1\nCKeldoPoly\nNumVrts 33\nEnd CKeldoPoly\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CKeldoBrush b;
        // The brush starts with the six faces of a box, which is why six is the limit checked
        // after the failed read; a count taken at its word would have grown the array.
        GenerateBox(BoxValues{}, b);
        EXPECT_THROW(ReadInto(b, c.text), ArchiveError);
        EXPECT_LE(b.polys.size(), 6u); // nothing was allocated for an impossible count
    }
}

TEST(BrushRecord, TheErrorNamesTheFileAndWhatWasExpected) {
    CKeldoBrush b;
    try {
        ReadInto(b, "CKeldoBrush\nNumfBPolys 900\nEnd CKeldoBrush\n");
        FAIL() << "no error";
    } catch (const ArchiveError& e) {
        EXPECT_EQ(e.file(), "level.kld");
        EXPECT_EQ(e.line(), 2);
        EXPECT_NE(e.expected().find("NumfBPolys"), std::string::npos);
    }
}

} // namespace
} // namespace keldo
