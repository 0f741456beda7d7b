// SPDX-License-Identifier: GPL-2.0-or-later
// Point files, the leak path's corners, and how the log cuts and marks lines.

#include "compile/LogLines.h"
#include "compile/PointFile.h"
#include "document/LeakPath.h"
#include "platform/Files.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <fstream>

namespace keldo {
namespace {

// Feeds small hand-written inputs to the point file reader, the leak path and the compile log
// helpers, and compares the results with exact values. Point text is parsed into vectors in the
// editor's axes, or refused with a reason that names the line. A sampled path is reduced to its
// corners, and a current index then walks along them. Log text is cut into lines by a splitter
// that keeps an unfinished line between calls, and single lines are classed by the words in them.
// The tests share no state, but inside a test the order of calls matters.
TEST(PointFiles, ReadInTheEditorsAxes) {
    std::string error;
    // One text covers a blank line, surrounding blanks, an exponent, a CRLF ending and a last line
    // with no line break. The second point, -4 5e1 6, comes out as (-4, 6, 50).
    const auto points = ParsePointFile("1.500000 -2.000000 3.250000\n\n  -4 5e1 6  \r\n7 8 9", &error);
    ASSERT_TRUE(points) << error;
    // Quake's x y z is the editor's x, z, y.
    EXPECT_EQ(*points, (std::vector<Vector3>{{1.5, 3.25, -2}, {-4, 6, 50}, {7, 9, 8}}));
}

TEST(PointFiles, BadFilesAreRefusedWithTheReason) {
    struct Case {
        std::string text;
        const char* reason;
    };
    // Blank lines alone count as no points, and line numbers start at 1. The nan and inf rows
    // matter because common number parsers accept those words. The ELF literal is split because a
    // hex escape takes in as many hex digits as follow, and E is one.
    const Case cases[] = {
        {"", "the file holds no points"},
        {"\n  \n", "the file holds no points"},
        {"1 2 3\n1 2\n", "line 2: expected three numbers"},
        {"1 2 3 4\n", "line 1: expected three numbers"},
        {"x y z\n", "line 1: expected three numbers"},
        {"1 2 nan\n", "line 1: expected three numbers"},
        {"1 2 inf\n", "line 1: expected three numbers"},
        {"\x7f"
         "ELF\x01\x02",
         "line 1: expected three numbers"},
        {"0 0 0\n0 0 1e300\n", "line 2: a point far outside any level"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(ParsePointFile(c.text, &error)) << c.text;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.text << ": " << error;
    }

    test::TempDir dir;
    std::string error;
    EXPECT_FALSE(ReadPointFile(dir.File("missing.pts"), &error));
    EXPECT_NE(error.find("missing.pts"), std::string::npos);
    {
        std::ofstream huge(dir.File("huge.pts"));
        // Seeking past the limit and writing one byte makes a file of kMaxPointFileBytes + 2 bytes
        // without writing its contents. The block closes the stream, so the byte is on disk before
        // the read below.
        huge.seekp(static_cast<std::streamoff>(kMaxPointFileBytes) + 1);
        huge << '\n';
    }
    EXPECT_FALSE(ReadPointFile(dir.File("huge.pts"), &error));
    EXPECT_NE(error.find("too large"), std::string::npos) << error;
    ASSERT_TRUE(WriteFileAtomically(dir.File("bad.pts"), "1 2 3\noops\n", nullptr));
    EXPECT_FALSE(ReadPointFile(dir.File("bad.pts"), &error));
    // Reading from a file puts the path in front of the parser's own message.
    EXPECT_EQ(error, dir.File("bad.pts") + ": line 2: expected three numbers \"x y z\"");
}

TEST(LeakPaths, KeepOnlyTheCornersOfTheSampledPath) {
    // The compiler samples each straight piece every 2 units, from the entity out.
    std::vector<Vector3> points;
    for (int i = 0; i < 50; ++i)
        points.push_back({2.0 * i, 0, 0}); // 0..98 along x
    for (int i = 0; i < 30; ++i)
        points.push_back({100, 0.000001 * (i % 2), 2.0 * i}); // rounding noise along z
    // The sample before this one has y = 0.000001 (i = 29 is odd), so the two are equal only
    // within a tolerance. That is why only z is checked for this corner below.
    points.push_back({100, 0, 58});                           // repeated
    points.push_back({90, 10, 70});
    LeakPath path;
    path.Set(points, "/maps/x.pts");
    // 50 + 30 + 1 + 1 points went in; the count is of the file's points, not of the corners kept.
    EXPECT_EQ(path.filePoints, 82u);
    ASSERT_EQ(path.corners.size(), 4u);
    EXPECT_EQ(path.corners[0], (Vector3{0, 0, 0}));
    EXPECT_EQ(path.corners[1], (Vector3{100, 0, 0}));
    EXPECT_EQ(path.corners[2].z, 58);
    EXPECT_EQ(path.corners[3], (Vector3{90, 10, 70}));

    // A path that turns back on itself keeps the turning point.
    EXPECT_EQ(PathCorners({{0, 0, 0}, {10, 0, 0}, {5, 0, 0}}).size(), 3u);
    EXPECT_EQ(PathCorners({{1, 1, 1}, {1, 1, 1}}).size(), 1u);

    // Stepping along stays on the path; with no path there is nothing to step along.
    EXPECT_TRUE(path.Step(-1));
    EXPECT_EQ(path.current, 3);
    // An index of -1 means no corner is chosen, and a step forward from there lands on the first.
    path.current = -1;
    EXPECT_TRUE(path.Step(1));
    EXPECT_EQ(path.current, 0);
    // At an end the index stays put, and the step still counts as done.
    EXPECT_TRUE(path.Step(-1));
    EXPECT_EQ(path.current, 0);
    // Five steps from corner 0 would reach 5, but the index stops at 3, the last of the four
    // corners.
    for (int i = 0; i < 5; ++i)
        path.Step(1);
    EXPECT_EQ(path.current, 3);
    path.Clear();
    EXPECT_FALSE(path.Step(1));
}

TEST(CompileLog, WarningAndErrorLinesAreMarked) {
    struct Case {
        const char* line;
        LogLineKind kind;
    };
    // Case does not matter, and an error outranks a warning on the same line. The plural "errors"
    // still matches, while a word that merely contains "error" or "warning" further in does not.
    const Case cases[] = {
        {"*** WARNING 06: No info_player_deathmatch entities in level", LogLineKind::Warning},
        {"warning: texture not found", LogLineKind::Warning},
        {"************ ERROR ************", LogLineKind::Error},
        {"Error: and a Warning on one line", LogLineKind::Error},
        {"2 errors", LogLineKind::Error},
        {"terror and forewarning are words of their own", LogLineKind::Plain},
        {"   277 faces", LogLineKind::Plain},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClassifyLogLine(c.line), c.kind) << c.line;
}

TEST(CompileLog, OutputIsCutIntoLinesAsATerminalShowsThem) {
    LineSplitter splitter;
    std::vector<std::string> lines;
    // "tw" has no line break yet, so it is held until the next Feed completes it as "two".
    splitter.Feed("one\ntw", lines);
    // A carriage return before a line feed is part of the line ending; one on its own drops the
    // text before it, so only the last progress figure is left.
    splitter.Feed("o\r\nprogress 10%\rprogress 20%\rprogress 100%\nlast", lines);
    EXPECT_EQ(lines, (std::vector<std::string>{"one", "two", "progress 100%"}));
    splitter.Flush(lines);
    EXPECT_EQ(lines.back(), "last");
    lines.clear();
    // With no line break at all, the text is cut at the maximum length: two full lines come out,
    // and the 5 characters over wait for Flush.
    splitter.Feed(std::string(LineSplitter::kMaxLineLength * 2 + 5, 'x'), lines);
    EXPECT_EQ(lines.size(), 2u);
    splitter.Flush(lines);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[2].size(), 5u);
}

} // namespace
} // namespace keldo
