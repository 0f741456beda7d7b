// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace keldo::test {

// The real-world corpus beside the repository, or an empty path when it is absent.
std::filesystem::path CorpusDir();

// True when the tests run in continuous integration (CI=true), where everything a test needs
// is installed and every test must run.
bool RunningInCi();

// Skips the test with the reason given, or fails it in continuous integration, where the skip
// would hide a test that never ran.
#define KELDO_SKIP_UNLESS_CI(reason)                                                                         \
    do {                                                                                                     \
        if (::keldo::test::RunningInCi())                                                                    \
            GTEST_FAIL() << (reason) << " (CI=true: this test must run)";                                    \
        else                                                                                                 \
            GTEST_SKIP() << (reason);                                                                        \
    } while (0)

// The entity definition files written for the tests (tests/definitions/data).
std::filesystem::path FgdFixtureDir();

// What a shell command printed on standard output and standard error, and its exit status
// (-1 when it did not exit normally).
struct CommandRun {
    int status = -1;
    std::string out, err;
};
CommandRun RunCommand(const std::string& shellCommand);

// A path quoted for the shell.
std::string Quoted(const std::string& path);

// The lines of a text, without their line ends.
std::vector<std::string> Lines(const std::string& text);

// A fresh temporary folder, removed when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::string File(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

} // namespace keldo::test
