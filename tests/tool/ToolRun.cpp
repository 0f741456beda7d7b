#include "ToolRun.h"

#include "platform/Files.h"
#include "support/TestSupport.h"

#include <cstdlib>
#include <sys/wait.h>

namespace keldo::test {

ToolRun Tool(const std::string& args) {
    const TempDir dir;
    const std::string out = dir.File("stdout.txt"), err = dir.File("stderr.txt");
    const std::string command =
        Quoted(KELDO_TOOL_PATH) + " " + args + " >" + Quoted(out) + " 2>" + Quoted(err);
    const int raw = std::system(command.c_str());
    ToolRun r;
    r.status = raw != -1 && WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = ReadWholeFile(out, nullptr).value_or("");
    r.err = ReadWholeFile(err, nullptr).value_or("");
    return r;
}

std::string Quoted(const std::string& path) {
    return "'" + path + "'";
}

} // namespace keldo::test
