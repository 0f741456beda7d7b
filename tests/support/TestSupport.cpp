// SPDX-License-Identifier: GPL-2.0-or-later
#include "support/TestSupport.h"

#include "platform/Files.h"

#include <cstdlib>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>

namespace keldo::test {

// Gives tests their folders, shell runs and temporary files. RunCommand makes a TempDir, sends
// both output streams into files there by quoted paths, and reads them back before the folder is
// removed.
std::filesystem::path CorpusDir() {
    std::filesystem::path dir = KELDO_CORPUS_DIR;
    std::error_code ec;
    return std::filesystem::is_directory(dir, ec) ? dir : std::filesystem::path();
}

bool RunningInCi() {
    const char* ci = std::getenv("CI");
    return ci && std::string_view(ci) == "true";
}

std::filesystem::path FgdFixtureDir() {
    return KELDO_FGD_FIXTURES;
}

CommandRun RunCommand(const std::string& shellCommand) {
    const TempDir dir;
    const std::string out = dir.File("stdout.txt"), err = dir.File("stderr.txt");
    // The braces make the redirections cover the whole command: with "a; b" both outputs are
    // caught, not just b's.
    const std::string command = "{ " + shellCommand + "; } >" + Quoted(out) + " 2>" + Quoted(err);
    const int raw = std::system(command.c_str());
    CommandRun r;
    // A shell ended by a signal has no exit status, so it gives -1 too.
    r.status = raw != -1 && WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = ReadWholeFile(out, nullptr).value_or("");
    r.err = ReadWholeFile(err, nullptr).value_or("");
    return r;
}

std::string Quoted(const std::string& path) {
    std::string quoted = "'";
    // No quote can stand inside single quotes, so it's becomes 'it'\''s'.
    for (char c : path)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "keldo-test-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a temporary folder");
    path_ = pattern;
}

TempDir::~TempDir() {
    // The error code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

} // namespace keldo::test
