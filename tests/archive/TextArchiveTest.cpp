// SPDX-License-Identifier: GPL-2.0-or-later
#include "archive/TextArchive.h"
#include "archive/PolygonRecord.h"
#include "platform/CFormat.h"

#include "support/TestSupport.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>

namespace keldo {
namespace {

// Checks the line-based text format in both directions: values are looked up and parsed from text
// held in memory, lines are written out, and polygon records are built on top of both. A lookup
// moves a read position through the text and leaves the line it found in the archive, where the
// value parsers pick it up, so parsing follows a successful lookup. The end line is shared state
// that bounds how far lookups may go, and the polygon reader has to hand it back as it found it.
// Round trips feed a writer's output to a fresh reader.
TEST(TextArchive, FindKeyMatchesPrefixIgnoringCase) {
    TextArchive ar = TextArchive::FromText("k light\r\nOther 1\r\n");
    ASSERT_TRUE(ar.FindKey("K"));
    EXPECT_EQ(ar.line, "k light");
    EXPECT_EQ(ar.TextValue(), "light");
}

TEST(TextArchive, FailedLookupRestoresPositionAtEndLine) {
    TextArchive ar = TextArchive::FromText("CRec\r\nA 1\r\nEnd CRec\r\nB 2\r\n");
    ar.endLine = "End CRec";
    ASSERT_TRUE(ar.FindKey("CRec"));
    EXPECT_FALSE(ar.FindKey("B")); // stops at the end line although B follows it
    ASSERT_TRUE(ar.FindKey("A"));  // the next lookup starts where the failed one started
    int v = 0;
    EXPECT_TRUE(ar.ParseInt(v));
    EXPECT_EQ(v, 1);
    EXPECT_TRUE(ar.FindKey("End CRec")); // looking up the end line consumes it
    // With no end line set, nothing bounds the lookup any more, so the "B" behind the record comes
    // within reach.
    ar.endLine.clear();
    EXPECT_TRUE(ar.FindKey("B"));
}

TEST(TextArchive, LookupsStopAtTheNextRecordWhenTheEndLineIsMissing) {
    TextArchive ar = TextArchive::FromText("CRec\r\nA 1\r\nCRec\r\nB 2\r\nA 3\r\nEnd CRec\r\n");
    // The header is a boundary as well as the end line: "End CRec" implies "CRec", so a first
    // record that lacks its end line does not let its lookups run on into the second one.
    ar.endLine = "End CRec";
    ASSERT_TRUE(ar.FindKey("CRec"));
    EXPECT_FALSE(ar.FindKey("B")); // the next record's B
    EXPECT_FALSE(ar.FindKey("B")); // asked again, from the same place
    ASSERT_TRUE(ar.FindKey("A"));
    EXPECT_EQ(ar.line, "A 1");
    ASSERT_TRUE(ar.FindKey("CRec")); // the next record's header: its own keys are found
    ASSERT_TRUE(ar.FindKey("B"));
    EXPECT_EQ(ar.line, "B 2");
    EXPECT_FALSE(ar.FindKey("B"));
    // With this end line neither "CRec" nor "End CRec" is a boundary. The failed lookup below
    // still puts the position back, which is why "A 3" is found after it.
    ar.endLine = "End Other"; // another record: its own boundaries
    EXPECT_FALSE(ar.FindKey("CRec"));
    ASSERT_TRUE(ar.FindKey("A"));
    EXPECT_EQ(ar.line, "A 3");
}

TEST(TextArchive, BlankIndentedAndLfLinesAreAccepted) {
    // Mixes what a hand-edited file may hold: an empty line, a line of blanks, tab and space
    // indents, trailing blanks, and line ends with and without the carriage return.
    TextArchive ar = TextArchive::FromText("\r\n   \t\r\n\t  NumVrts 3\n\n   V 1 2 3   \r\n");
    ASSERT_TRUE(ar.FindKey("NumVrts"));
    int n = 0;
    ASSERT_TRUE(ar.ParseInt(n));
    EXPECT_EQ(n, 3);
    ASSERT_TRUE(ar.FindKey("V"));
    Vector3 v;
    EXPECT_EQ(ar.ParseVector(v), 3);
    EXPECT_EQ(v, Vector3(1, 2, 3));
}

TEST(TextArchive, ValuesWithoutBlankCarryNothing) {
    TextArchive ar = TextArchive::FromText("Name \r\nCount\r\nPos 1 x 3\r\n");
    ASSERT_TRUE(ar.FindKey("Name"));
    EXPECT_EQ(ar.TextValue(), ""); // the blank was trimmed away: an empty text
    ASSERT_TRUE(ar.FindKey("Count"));
    // The 7 shows that a failed parse leaves its target alone instead of zeroing it.
    int n = 7;
    EXPECT_FALSE(ar.ParseInt(n));
    EXPECT_EQ(n, 7);
    ASSERT_TRUE(ar.FindKey("Pos"));
    // The nines mark untouched fields: parsing "1 x 3" stores 1, fails at "x" and does not go on
    // to the valid 3 behind it.
    Vector3 v{9, 9, 9};
    EXPECT_EQ(ar.ParseVector(v), 1); // like sscanf: fields after the first failure stay
    EXPECT_EQ(v, Vector3(1, 9, 9));
}

TEST(TextArchive, WriterFormatsAndNeutralisesLineBreaks) {
    TextArchive ar = TextArchive::ForWriting();
    ar.WriteKey("CEntity");
    // A raw line break would split the value, and its second half would be read back as a line
    // with a key of its own. Each break character becomes one blank, so the text keeps its length.
    ar.WriteKey("V", "two\nlines\r");
    ar.WriteInt("EntCount", -1);
    // Six significant digits where they hold the number exactly, else the shortest exact text.
    ar.WriteVector("Pos", {1.0 / 3.0, 1e6, -0.5});
    // 1e6 fits into six significant digits and takes the short form 1e+06, while 1/3 does not and
    // gets sixteen digits.
    EXPECT_EQ(ar.Output(), "CEntity\r\nV two lines \r\nEntCount -1\r\nPos 0.3333333333333333 1e+06 -0.5\r\n");
}

TEST(TextArchive, TextEndingInBlanksKeepsThemThroughATailLine) {
    TextArchive out = TextArchive::ForWriting();
    // Readers trim line ends, so the lost blanks are spelled out on a second line: space, tab,
    // space becomes "sts". A text without trailing blanks, such as "plain", gets no such line.
    out.WriteKeyKeepingEnd("V", "200 \t ");
    out.WriteKeyKeepingEnd("V", "plain");
    EXPECT_EQ(out.Output(), "V 200 \t \r\nTextTail sts\r\nV plain\r\n");
    TextArchive in = TextArchive::FromText(out.Output());
    ASSERT_TRUE(in.FindKey("V"));
    EXPECT_EQ(in.TextValueKeepingEnd(), "200 \t ");
    ASSERT_TRUE(in.FindKey("V"));
    EXPECT_EQ(in.TextValueKeepingEnd(), "plain");
    // Zero lines left means that reading the first value also consumed its tail line.
    EXPECT_EQ(in.RemainingLines(), 0u);
}

TEST(TextArchive, MatrixRoundTrip) {
    Matrix4 m;
    m.RotateY(1024);
    m.Translate(100, -20, 3.25);
    TextArchive out = TextArchive::ForWriting();
    out.WriteMatrixKey("BMatrix", m);
    TextArchive in = TextArchive::FromText(out.TakeOutput());
    Matrix4 read;
    ASSERT_TRUE(in.ReadMatrixKey("BMatrix", read));
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(read.m[r][c], m.m[r][c], 1e-5);
    // The one "BMatrix" line is used up by now, so this lookup fails. The translation set
    // beforehand shows that a failed read resets the matrix to identity and does not keep the old
    // contents.
    Matrix4 missing;
    missing.Translate(1, 1, 1);
    EXPECT_FALSE(in.ReadMatrixKey("BMatrix", missing));
    EXPECT_EQ(missing, Matrix4());
}

// Switches the process to a locale whose decimal separator is a comma, compiling one into a
// temporary folder when the machine has none installed.
bool UseDecimalCommaLocale(const test::TempDir& dir) {
    // setlocale returns null for a locale that is not installed, so the first one present wins and
    // is already active on return.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8"})
        if (std::setlocale(LC_ALL, name))
            return true;
    // A name containing a slash makes localedef write to that folder. The folder has to be named
    // like the locale, because the C library looks for that name below LOCPATH.
    const std::string target = dir.File("de_DE.UTF-8");
    const std::string cmd = "localedef -i de_DE -f UTF-8 '" + target + "' >/dev/null 2>&1";
    // A non-zero status covers a missing tool as well as a failed compilation; the caller then
    // skips the test.
    if (std::system(cmd.c_str()) != 0)
        return false;
    ::setenv("LOCPATH", dir.path().c_str(), 1);
    // The call has to follow the change of LOCPATH, which is consulted when the locale is loaded.
    return std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
}

TEST(TextArchive, LocaleWithDecimalCommaStillUsesPoint) {
    // Declared in the test itself so that a locale compiled into the folder stays on disk while it
    // is in use.
    test::TempDir dir;
    if (!UseDecimalCommaLocale(dir))
        KELDO_SKIP_UNLESS_CI("no locale with a decimal comma can be made here");
    char probe[16];
    std::snprintf(probe, sizeof probe, "%g", 0.5);
    EXPECT_STREQ(probe, "0,5"); // the process really formats with a comma now
    TextArchive out = TextArchive::ForWriting();
    out.WriteDoubles("Scl", {0.5});
    TextArchive in = TextArchive::FromText(out.Output());
    ASSERT_TRUE(in.FindKey("Scl"));
    double v = 0;
    EXPECT_EQ(in.ParseDoubles(&v, 1), 1);
    // The locale belongs to the whole process, so it is set back to "C" before the results are
    // compared; otherwise later tests would format with a comma too.
    std::setlocale(LC_ALL, "C");
    ::unsetenv("LOCPATH");
    EXPECT_EQ(out.Output(), "Scl 0.5\r\n");
    EXPECT_EQ(v, 0.5);
}

TEST(CFormat, ScannerEdgeCases) {
    int i[3] = {0, 0, 0};
    EXPECT_EQ(ScanInts("10.7 5", i, 2), 1); // "%d %d" stops at ".7"
    EXPECT_EQ(i[0], 10);
    // A number out of range still counts as a field: it is clamped to INT_MIN and the scan goes on
    // to the 7, giving three.
    EXPECT_EQ(ScanInts("+4 -99999999999 7", i, 3), 3);
    EXPECT_EQ(i[0], 4);
    EXPECT_EQ(i[1], INT_MIN);
    double d[2] = {0, 0};
    // Not-a-number and overflow end the scan without counting, whereas the underflowing 1e-999
    // below is taken as 0.
    EXPECT_EQ(ScanDoubles("nan 1", d, 2), 0);
    EXPECT_EQ(ScanDoubles("1e999", d, 1), 0);
    EXPECT_EQ(ScanDoubles("1e-999 -2.5e1", d, 2), 2);
    EXPECT_EQ(d[0], 0.0);
    EXPECT_EQ(d[1], -25.0);
}

// 1/3 and 1234567 do not fit into six significant digits, so a writer that rounded to six would
// fail the exact comparisons: 1234567 would come back as 1234570.
CKeldoPoly SamplePoly() {
    CKeldoPoly p;
    p.AddVertex({1.0 / 3.0, 0, -64});
    p.AddVertex({64, 1234567, 0});
    p.AddVertex({0, 64, 2.5});
    p.texture = {8, 16, 15, 0.5, 2};
    return p;
}

TEST(PolygonRecord, RoundTripIsExact) {
    TextArchive out = TextArchive::ForWriting();
    WritePolygon(out, SamplePoly());
    // The texture's third value, 15, comes first on the "PTexData" line, ahead of the pair 8 16,
    // so the order differs from the struct's.
    EXPECT_EQ(out.Output(), "CKeldoPoly\r\nNumVrts 3\r\nV 0.3333333333333333 0 -64\r\nV 64 1234567 0\r\n"
                            "V 0 64 2.5\r\nPTexData 15 8 16 0.5 2\r\nEnd CKeldoPoly\r\n");
    TextArchive in = TextArchive::FromText(out.Output());
    CKeldoPoly p;
    ReadPolygon(in, p);
    ASSERT_EQ(p.vertexCount, 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(p.vertices[i], SamplePoly().vertices[i]);
    EXPECT_EQ(p.texture, (FaceTexture{8, 16, 15, 0.5, 2}));
}

TEST(PolygonRecord, OptionalLinesCarryWhatTheOldFormCannot) {
    CKeldoPoly p = SamplePoly();
    // "PTexData" holds the first three values as whole numbers, so 22.5 and 12.5 appear there as
    // 22 and 12. "PTexAlign" repeats them exactly, and the reader has to prefer it for the
    // textures to compare equal.
    p.texture = FaceTexture{12.5, -3, 22.5, 0.5, 1.0 / 3};
    p.texture.name = TextureName("{fence");
    p.texture.form = TextureForm::Valve220;
    p.texture.uAxis = {0.6, 0, 0.8};
    p.texture.vAxis = {0, -1, 0};
    const PlanePoints points{{{0, 0, 0}, {0.1, 64, 0}, {64, 0, 1e-7}}};
    TextArchive out = TextArchive::ForWriting();
    WritePolygon(out, p, TextureName("brick"), &points);
    EXPECT_EQ(out.Output(), "CKeldoPoly\r\nNumVrts 3\r\nV 0.3333333333333333 0 -64\r\nV 64 1234567 0\r\n"
                            "V 0 64 2.5\r\nPTexData 22 12 -3 0.5 0.3333333333333333\r\nPTexName {fence\r\n"
                            "PTexAlign 12.5 -3 22.5\r\nPTexValve 0.6 0 0.8 0 -1 0\r\n"
                            "PPoints 0 0 0 0.1 64 0 64 0 1e-07\r\nEnd CKeldoPoly\r\n");
    TextArchive in = TextArchive::FromText(out.Output());
    CKeldoPoly back;
    PlanePoints read;
    EXPECT_TRUE(ReadPolygon(in, back, &read));
    EXPECT_EQ(back.texture, p.texture);
    EXPECT_EQ(read, points);

    // A face named as its brush writes no name line.
    TextArchive plain = TextArchive::ForWriting();
    p = SamplePoly();
    p.texture.name = TextureName("brick");
    WritePolygon(plain, p, TextureName("brick"));
    EXPECT_EQ(plain.Output().find("PTexName"), std::string::npos);
}

// Files of the six-digit form still read as they did.
TEST(PolygonRecord, SixDigitNumbersReadAsWritten) {
    TextArchive in = TextArchive::FromText("CKeldoPoly\r\nNumVrts 1\r\nV 0.333333 1.23457e+06 0\r\n"
                                           "PTexData -15 8 16 0.333333 2\r\nEnd CKeldoPoly\r\n");
    CKeldoPoly p;
    ReadPolygon(in, p);
    EXPECT_EQ(p.vertices[0], (Vector3{0.333333, 1234570, 0}));
    // Without a "PTexAlign" line the values of "PTexData" are the whole alignment.
    EXPECT_EQ(p.texture, (FaceTexture{8, 16, -15, 0.333333, 2}));
}

TEST(PolygonRecord, MissingTextureKeepsDefaultsAndShortVertexListStopsAtEnd) {
    // The first polygon lists one vertex too few; the second polygon's "V" lines stay its own.
    TextArchive in =
        TextArchive::FromText("CKeldoPoly\r\nNumVrts 3\r\nV 1 1 1\r\nV 2 2 2\r\nEnd CKeldoPoly\r\n"
                              "CKeldoPoly\r\nNumVrts 1\r\nV 9 9 9\r\nEnd CKeldoPoly\r\n");
    in.endLine = "End CKeldoBrush";
    CKeldoPoly a, b;
    ReadPolygon(in, a);
    ReadPolygon(in, b);
    // The count stays as the record stated it, and the vertex with no line of its own remains at
    // the origin.
    EXPECT_EQ(a.vertexCount, 3);
    EXPECT_EQ(a.vertices[2], Vector3());
    EXPECT_EQ(a.texture, FaceTexture{});
    ASSERT_EQ(b.vertexCount, 1);
    EXPECT_EQ(b.vertices[0], Vector3(9, 9, 9));
    EXPECT_EQ(in.endLine, "End CKeldoBrush"); // the enclosing end line is restored
}

TEST(PolygonRecord, BadCountsAreRefusedNamingTheLine) {
    struct Case {
        const char* text;
        int line;
    } cases[] = {{"CKeldoPoly\r\nNumVrts 33\r\nEnd CKeldoPoly\r\n", 2},
                 {"CKeldoPoly\r\nNumVrts -1\r\nEnd CKeldoPoly\r\n", 2},
                 {"CKeldoPoly\r\nEnd CKeldoPoly\r\n", 2},
                 {"End CKeldoBrush\r\n", 1}};
    for (const auto& [text, line] : cases) {
        TextArchive in = TextArchive::FromText(text, "level.kld");
        in.endLine = "End CKeldoBrush";
        CKeldoPoly p;
        try {
            ReadPolygon(in, p);
            // Reached when no exception was thrown; the text identifies the case.
            ADD_FAILURE() << "accepted: " << text;
        } catch (const ArchiveError& e) {
            EXPECT_EQ(e.file(), "level.kld");
            EXPECT_EQ(e.line(), line) << text;
        }
    }
}

} // namespace
} // namespace keldo
