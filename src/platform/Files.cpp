// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/Files.h"
#include "platform/FileSystemCalls.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace keldo {

// Replaces and reads whole files, reporting failures as the path followed by the system's error
// text. A save goes to a temporary file, is flushed and closed, then the old file is kept as
// backup if asked, and only then does a rename put the new one in place. Writes and renames go
// through the replaceable table returned here, shared by the whole process; the other system calls
// are made directly.
FileSystemCalls& CurrentFileSystemCalls() {
    static FileSystemCalls calls{::write, ::rename};
    return calls;
}

namespace {

std::string Describe(const std::string& path, int err) {
    return path + ": " + std::strerror(err);
}

// One write may take only part of the data, so the loop drops the n bytes taken and goes on with
// the rest; a call interrupted by a signal is repeated.
bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = CurrentFileSystemCalls().write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

} // namespace

namespace {

// Keeps the file at path as backup: a second name for it where the file system allows, else
// a copy. Whatever was at backup before goes only once the new backup can take its place.
bool KeepBackup(const std::string& path, const std::string& backup, std::string* error) {
    struct stat existing {};
    if (::stat(path.c_str(), &existing) != 0 || !S_ISREG(existing.st_mode))
        return true; // nothing to keep
    // link refuses a name that exists, so the second name is made under a spare one and renamed
    // over backup, which replaces the older backup in a single step.
    const std::string link = backup + ".link";
    ::unlink(link.c_str());
    if (::link(path.c_str(), link.c_str()) == 0) {
        if (CurrentFileSystemCalls().rename(link.c_str(), backup.c_str()) == 0)
            return true;
        const int err = errno;
        ::unlink(link.c_str());
        if (error)
            *error = Describe(backup, err);
        return false;
    }
    std::string readError;
    const auto old = ReadWholeFile(path, &readError);
    if (!old) {
        if (error)
            *error = readError;
        return false;
    }
    // Passes no options, so the copy asks for no backup of its own and the recursion ends here.
    return WriteFileAtomically(backup, *old, error);
}

} // namespace

bool WriteFileAtomically(const std::string& path, std::string_view data, std::string* error,
                         const WriteOptions& options) {
    // The temporary file lies in the same directory because rename cannot cross file systems;
    // mkstemp fills in the X characters in place.
    std::string temp = path + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        if (error)
            *error = Describe(path, errno);
        return false;
    }
    // Keep the permissions an ordinary new file would get (mkstemp creates 0600).
    const mode_t mask = ::umask(0);
    ::umask(mask);
    struct stat existing {};
    // A file being replaced passes on its permission bits; a new one under umask 022 gets 0666 &
    // ~022 = 0644.
    const mode_t mode = ::stat(path.c_str(), &existing) == 0 ? (existing.st_mode & 07777) : (0666 & ~mask);
    ::fchmod(fd, mode);

    bool ok = WriteAll(fd, data) && ::fsync(fd) == 0;
    // Saved at once, because close and unlink may change errno before the message is built.
    int err = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    // Runs only after the new data is complete, so a failed write leaves the older backup alone.
    // KeepBackup has set error itself.
    if (ok && !options.backupPath.empty() && !KeepBackup(path, options.backupPath, error)) {
        ::unlink(temp.c_str());
        return false;
    }
    if (ok && CurrentFileSystemCalls().rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        if (error)
            *error = Describe(path, err);
    }
    return ok;
}

std::optional<std::string> ReadWholeFile(const std::string& path, std::string* error) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        if (error)
            *error = Describe(path, errno);
        return std::nullopt;
    }
    std::string data;
    char buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
        data.append(buffer, n);
    // fread returns 0 both at the end and on an error; only ferror tells them apart. errno is
    // saved before fclose can change it.
    const bool failed = std::ferror(f) != 0;
    const int err = errno;
    std::fclose(f);
    if (failed) {
        if (error)
            *error = Describe(path, err);
        return std::nullopt;
    }
    return data;
}

std::optional<uint64_t> FileSize(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 0)
        return std::nullopt;
    return static_cast<uint64_t>(st.st_size);
}

} // namespace keldo
