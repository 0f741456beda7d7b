// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "support/TestSupport.h"

#include <string>

namespace keldo::test {

// What a run of keldo-tool printed, and its exit status.
using ToolRun = CommandRun;

// Runs keldo-tool as a user would, with arguments already quoted for the shell.
ToolRun Tool(const std::string& args);

} // namespace keldo::test
