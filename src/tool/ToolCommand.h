// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string>
#include <vector>

namespace keldo::tool {

// Exit statuses of keldo-tool.
inline constexpr int kExitOk = 0;
inline constexpr int kExitBadInput =
    1; // an input file that cannot be read, or an output that cannot be written
inline constexpr int kExitUsage = 2;

// Thrown by a subcommand for a usage error; main prints the message and the usage, and exits 2.
struct UsageError {
    std::string message;
};

struct ToolCommand {
    const char* name;
    const char* usage;   // the argument synopsis after the name
    const char* summary; // one line for keldo-tool --help
    // Runs with the arguments after the subcommand name; answers the exit status.
    int (*run)(const std::vector<std::string>& args);
    // For COMMAND --help: one line per option, with its units and its default.
    const char* options = nullptr;
};

// Every subcommand, in the order of keldo-tool --help.
const std::vector<ToolCommand>& Commands();

} // namespace keldo::tool
