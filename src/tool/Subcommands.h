// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string>
#include <vector>

namespace keldo::tool {

// One entry point per subcommand, each in its own file; answers the exit status.
int RunNew(const std::vector<std::string>& args);
int RunInfo(const std::vector<std::string>& args);
int RunRebuild(const std::vector<std::string>& args);
int RunExportMap(const std::vector<std::string>& args);
int RunImportMap(const std::vector<std::string>& args);
int RunExport3dm(const std::vector<std::string>& args);
int RunFgdCheck(const std::vector<std::string>& args);
int RunCompile(const std::vector<std::string>& args);
int RunExportObj(const std::vector<std::string>& args);

} // namespace keldo::tool
