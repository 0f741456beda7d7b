// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/ExceptionText.h"
#include "settings/GlobalSettings.h"
#include "tool/ToolCommand.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

using keldo::tool::Commands;
using keldo::tool::ToolCommand;

// Finds the first argument in the table from Commands() and runs that entry with the arguments
// after it, turning what it throws into an exit code. Help that was asked for goes to stdout with
// kExitOk, while help shown because of a usage mistake goes to stderr with kExitUsage. The general
// help and the lookup read the same table, so a command listed there can also be run.
void PrintHelp(std::FILE* out) {
    std::fprintf(out, "usage: keldo-tool COMMAND [ARGS...]\n\n"
                      "Create, inspect, rebuild, convert, export and render KELDO levels.\n\n"
                      "Commands:\n");
    for (const ToolCommand& c : Commands())
        std::fprintf(out, "  %-18s %s\n", c.name, c.summary);
    std::fprintf(out, "\nOptions:\n"
                      "  --help             this list\n"
                      "  --version          the version\n"
                      "\nkeldo-tool COMMAND --help describes one command and its options; man keldo-tool\n"
                      "describes them all.\n");
}

void PrintCommandHelp(std::FILE* out, const ToolCommand& c) {
    std::fprintf(out, "usage: keldo-tool %s %s\n\n%s\n", c.name, c.usage, c.summary);
    // A null options pointer leaves the heading out as well; printing it with %s would be
    // undefined.
    if (c.options)
        std::fprintf(out, "\nOptions:\n%s", c.options);
}

} // namespace

int main(int argc, char** argv) {
    // A problem in the environment is only a warning, and the command still runs.
    if (const std::string problem = keldo::ApplyEnvironment(keldo::Globals()); !problem.empty())
        std::fprintf(stderr, "keldo-tool: warning: %s\n", problem.c_str());
    if (argc < 2) {
        PrintHelp(stderr);
        return keldo::tool::kExitUsage;
    }
    const std::string name = argv[1];
    if (name == "--help" || name == "-h" || name == "help") {
        PrintHelp(stdout);
        return keldo::tool::kExitOk;
    }
    if (name == "--version") {
        std::printf("keldo-tool %s\n", KELDO_VERSION);
        return keldo::tool::kExitOk;
    }
    for (const ToolCommand& c : Commands()) {
        if (name != c.name)
            continue;
        // Skips the program and command names: "keldo-tool wad-list a.wad" gives {"a.wad"}. With
        // argc at least 2 the range is valid, if perhaps empty.
        std::vector<std::string> args(argv + 2, argv + argc);
        // A help flag in any position wins, and is looked for before run so that the command does
        // no work first.
        for (const std::string& a : args)
            if (a == "--help" || a == "-h") {
                PrintCommandHelp(stdout, c);
                return keldo::tool::kExitOk;
            }
        try {
            return c.run(args);
        } catch (const keldo::tool::UsageError& e) {
            std::fprintf(stderr, "keldo-tool %s: %s\n", c.name, e.message.c_str());
            PrintCommandHelp(stderr, c);
            return keldo::tool::kExitUsage;
        } catch (...) {
            // Whatever a command did not foresee (memory running out first) ends it cleanly.
            std::fprintf(stderr, "keldo-tool %s: %s\n", c.name, keldo::CurrentExceptionText().c_str());
            return keldo::tool::kExitBadInput;
        }
    }
    std::fprintf(stderr, "keldo-tool: unknown command '%s'\n\n", name.c_str());
    PrintHelp(stderr);
    return keldo::tool::kExitUsage;
}
