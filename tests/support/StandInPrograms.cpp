// SPDX-License-Identifier: GPL-2.0-or-later
#include "support/StandInPrograms.h"

#include "platform/Files.h"

#include <cstdlib>
#include <stdexcept>
#include <sys/stat.h>

namespace keldo::test {

// Writes shell scripts that take the place of real programs and overrides environment variables
// for a scope. A script returned by WriteStandIn is ready to run, since failing to write it or
// mark it executable throws.
std::string WriteStandIn(const TempDir& dir, const std::string& name, const std::string& body) {
    const std::string path = dir.File(name);
    std::string error;
    if (!WriteFileAtomically(path, "#!/bin/sh\n" + body + "\n", &error) || ::chmod(path.c_str(), 0755) != 0)
        throw std::runtime_error("cannot write the stand-in " + path + ": " + error);
    return path;
}

ScopedEnvironment::ScopedEnvironment(const char* name, const std::string& value) : name_(name) {
    // An unset variable leaves old_ empty, unlike one set to "", so the destructor knows whether
    // to restore or unset.
    if (const char* old = std::getenv(name))
        old_ = old;
    ::setenv(name, value.c_str(), 1);
}

ScopedEnvironment::~ScopedEnvironment() {
    if (old_)
        ::setenv(name_, old_->c_str(), 1);
    else
        ::unsetenv(name_);
}

} // namespace keldo::test
