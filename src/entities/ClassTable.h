// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace keldo {

// One class of the built-in table: its pairs in order, "classname" first.
struct ClassRow {
    std::vector<std::pair<std::string, std::string>> pairs;

    const std::string& Classname() const { return pairs.front().second; }
};

// The 71 Quake classes the entity editor offers, in table order, with their default pairs.
const std::vector<ClassRow>& ClassTable();

} // namespace keldo
