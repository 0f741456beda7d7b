// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <sys/types.h>

namespace keldo {

// The system calls WriteFileAtomically writes and renames through. They are the system's own;
// tests replace them for a while to make a save fail where the real world would (a disk that
// fills up part-way, a rename the file system refuses).
struct FileSystemCalls {
    ssize_t (*write)(int fd, const void* data, size_t size);
    int (*rename)(const char* from, const char* to);
};

FileSystemCalls& CurrentFileSystemCalls();

} // namespace keldo
