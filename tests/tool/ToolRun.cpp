// SPDX-License-Identifier: GPL-2.0-or-later
#include "ToolRun.h"

namespace keldo::test {

ToolRun Tool(const std::string& args) {
    return RunCommand(Quoted(KELDO_TOOL_PATH) + " " + args);
}

} // namespace keldo::test
