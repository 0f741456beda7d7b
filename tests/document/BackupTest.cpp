// SPDX-License-Identifier: GPL-2.0-or-later
// Saving over a level keeps the file it replaces as NAME.kld.bak.

#include "document/Document.h"
#include "platform/Files.h"

#include "support/TestSupport.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace keldo::test {
namespace {

std::string Read(const std::string& path) {
    return ReadWholeFile(path, nullptr).value_or("(missing)");
}

TEST(Backup, SavingOverALevelKeepsTheFileItReplaces) {
    TempDir dir;
    const std::string path = dir.File("LEVEL.kld"), bak = path + ".bak";
    CKELDODoc doc;
    std::string error;
    ASSERT_TRUE(doc.SaveFile(path, &error, true)) << error;
    EXPECT_FALSE(std::filesystem::exists(bak)); // nothing was there to keep
    const std::string first = Read(path);

    doc.OnAddBrush();
    ASSERT_TRUE(doc.SaveFile(path, &error, true)) << error;
    const std::string second = Read(path);
    ASSERT_NE(first, second);
    EXPECT_EQ(Read(bak), first);

    doc.OnAddBrush();
    ASSERT_TRUE(doc.SaveFile(path, &error, true)) << error;
    EXPECT_EQ(Read(bak), second); // one backup, replaced each time

    // Without backups the old file simply goes.
    doc.OnAddBrush();
    const std::string third = Read(path);
    ASSERT_TRUE(doc.SaveFile(path, &error, false)) << error;
    EXPECT_EQ(Read(bak), second);
    EXPECT_NE(Read(path), third);
}

TEST(Backup, ASaveThatCannotKeepTheBackupChangesNothing) {
    TempDir dir;
    const std::string path = dir.File("LEVEL.kld"), bak = path + ".bak";
    CKELDODoc doc;
    std::string error;
    ASSERT_TRUE(doc.SaveFile(path, &error)) << error;
    const std::string saved = Read(path);
    std::filesystem::create_directory(bak); // no file can take that name

    doc.OnAddBrush();
    EXPECT_FALSE(doc.SaveFile(path, &error, true));
    EXPECT_NE(error.find("LEVEL.kld.bak"), std::string::npos) << error;
    EXPECT_EQ(Read(path), saved);
    EXPECT_TRUE(doc.IsModified());
    // No temporary file is left beside the level.
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        files += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 1);
}

} // namespace
} // namespace keldo::test
