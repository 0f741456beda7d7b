#pragma once

#include <string>

namespace keldo::test {

// What a run of keldo-tool printed on standard output and standard error, and its exit status
// (-1 when it did not exit normally).
struct ToolRun {
    int status = -1;
    std::string out, err;
};

// Runs keldo-tool as a user would, with arguments already quoted for the shell.
ToolRun Tool(const std::string& args);

// A path quoted for the shell.
std::string Quoted(const std::string& path);

} // namespace keldo::test
