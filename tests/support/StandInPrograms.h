#pragma once

#include "support/TestSupport.h"

#include <string>

namespace keldo::test {

// Writes an executable shell script standing in for a compiler: "#!/bin/sh" and body, in
// dir under name; answers its path.
std::string WriteStandIn(const TempDir& dir, const std::string& name, const std::string& body);

} // namespace keldo::test
