// SPDX-License-Identifier: GPL-2.0-or-later
// keldo-tool fgd-check, run as a mod author would.

#include "ToolRun.h"
#include "platform/Files.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace keldo {
namespace {

using test::Quoted;
using test::Tool;
using test::ToolRun;

// A warning alone leaves the exit status at 0. The summary on standard output and the warning on
// standard error are compared whole, so a class, key or line added to the fixture can change the
// numbers here: 47 point and 16 solid classes make the 63, with base classes counted apart.
TEST(FgdCheckCommand, PrintsWhatAFileDefinesWithItsWarnings) {
    const std::string fixture = (test::FgdFixtureDir() / "keldo_mod.fgd").string();
    const ToolRun r = Tool("fgd-check " + Quoted(fixture));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "63 classes (47 point, 16 solid), 13 base classes, 80 keys\n");
    EXPECT_EQ(r.err,
              fixture +
                  ":146: warning: key type sound is not known to the editor; its keys are edited as text\n");
}

TEST(FgdCheckCommand, ErrorsNameTheFileAndLineAndExitWithOne) {
    test::TempDir dir;
    ASSERT_TRUE(
        WriteFileAtomically(dir.File("mod.fgd"), "@include \"base.fgd\"\n@PointClass = a [\n", nullptr));
    ASSERT_TRUE(WriteFileAtomically(dir.File("base.fgd"),
                                    "@PointClass = b []\n@PointClass = b [ x(integer ]\n", nullptr));
    ToolRun r = Tool("fgd-check " + Quoted(dir.File("mod.fgd")));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    // Each file's own messages, then those of the files it includes and of the classes together.
    EXPECT_EQ(r.err, dir.File("mod.fgd") + ":2: error: the '[' of class a is not closed with ']'\n" +
                         dir.File("base.fgd") +
                         ":2: error: expected the type of key x and ')', found 'integer'\n" +
                         dir.File("base.fgd") + ":2: warning: class b is defined again (first at " +
                         dir.File("base.fgd") + ":1); the later definition is used\n");

    r = Tool("fgd-check " + Quoted(dir.File("none.fgd")));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, dir.File("none.fgd") + ": error: cannot read the file: no such file\n");
    // Status 2 marks wrong usage, here no file or two, against 1 for a file that fails.
    EXPECT_EQ(Tool("fgd-check").status, 2);
    EXPECT_EQ(Tool("fgd-check a.fgd b.fgd").status, 2);
}

} // namespace
} // namespace keldo
