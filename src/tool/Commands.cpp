#include "tool/ToolCommand.h"

namespace keldo::tool {

const std::vector<ToolCommand>& Commands() {
    static const std::vector<ToolCommand> commands = {};
    return commands;
}

} // namespace keldo::tool
