// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "support/TestSupport.h"

#include <optional>
#include <string>

namespace keldo::test {

// Writes an executable shell script standing in for a compiler: "#!/bin/sh" and body, in
// dir under name; answers its path.
std::string WriteStandIn(const TempDir& dir, const std::string& name, const std::string& body);

// Sets an environment variable (PATH, XDG_CONFIG_HOME) for the life of the object; the
// programs a test starts inherit it.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const std::string& value);
    ~ScopedEnvironment();
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

} // namespace keldo::test
