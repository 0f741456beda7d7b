// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string>
#include <vector>

namespace keldo::tool {

// keldo-tool render, wad-list and make-sample-data.
int RunRender(const std::vector<std::string>& args);
int RunWadList(const std::vector<std::string>& args);
int RunMakeSampleData(const std::vector<std::string>& args);

} // namespace keldo::tool
