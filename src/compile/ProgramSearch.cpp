// SPDX-License-Identifier: GPL-2.0-or-later
#include "compile/ProgramSearch.h"

#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace keldo {

namespace {

// Finds the executable file that a program name stands for. FindProgram either walks the PATH or
// builds one path from base, and asks Classify what is there. The PATH search needs only a yes or
// no per folder, while the single path turns each kind into its own message.
enum class FileKind { Missing, Folder, NotExecutable, Program };

FileKind Classify(const std::string& path) {
    struct stat info {};
    // A failed stat for whatever reason counts as Missing, also when a folder on the way may not
    // be entered.
    if (::stat(path.c_str(), &info) != 0)
        return FileKind::Missing;
    if (S_ISDIR(info.st_mode))
        return FileKind::Folder;
    if (!S_ISREG(info.st_mode) || ::access(path.c_str(), X_OK) != 0)
        return FileKind::NotExecutable;
    return FileKind::Program;
}

} // namespace

std::optional<std::string> FindProgram(const std::string& program, const std::string& base,
                                       std::string* error) {
    auto fail = [error](std::string why) -> std::optional<std::string> {
        if (error)
            *error = std::move(why);
        return std::nullopt;
    };
    if (program.empty())
        return fail("no program is given");
    if (program.find('/') == std::string::npos) {
        const char* pathVariable = std::getenv("PATH");
        std::string_view folders = pathVariable ? pathVariable : "/usr/local/bin:/usr/bin:/bin";
        while (true) {
            const size_t colon = folders.find(':');
            const std::string_view folder = folders.substr(0, colon);
            // Empty entries, as in "/bin::/usr/bin", are skipped and do not mean the current
            // folder.
            if (!folder.empty()) {
                std::string candidate = std::string(folder) + "/" + program;
                // A folder or a non-executable file of that name does not end the search; a later
                // PATH entry may still have the program.
                if (Classify(candidate) == FileKind::Program)
                    return candidate;
            }
            if (colon == std::string_view::npos)
                break;
            folders.remove_prefix(colon + 1);
        }
        return fail("program not found: " + program + " (not on the PATH)");
    }
    // Base "/a/b" with program "../c/qbsp" gives "/a/c/qbsp". The ".." is resolved in the text
    // alone, without following symbolic links. With an empty base a relative program stays
    // relative.
    const std::string path =
        std::filesystem::path(program.front() == '/' || base.empty() ? program : base + "/" + program)
            .lexically_normal()
            .string();
    switch (Classify(path)) {
    case FileKind::Missing:
        return fail("program not found: " + path);
    case FileKind::Folder:
        return fail("the program " + path + " is a folder");
    case FileKind::NotExecutable:
        return fail("the program " + path + " is not executable");
    case FileKind::Program:
        break;
    }
    return path;
}

} // namespace keldo
