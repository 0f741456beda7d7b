// SPDX-License-Identifier: GPL-2.0-or-later
#include "settings/GlobalSettings.h"

#include "platform/SystemMemory.h"

#include <charconv>
#include <cstdlib>
#include <string_view>
#include <utility>

namespace keldo {

// Holds the program-wide settings and works out their memory budgets. The BSP budget starts at a
// quarter of physical memory, 16 GB giving 4 GB, or at 1 GB when the amount is unknown;
// ApplyEnvironment can then replace it.
uint64_t GlobalSettings::DefaultBspMemoryBudget() {
    const uint64_t memory = PhysicalMemoryBytes();
    // A system that does not say: what a small machine has.
    return (memory > 0 ? memory : uint64_t{4} << 30) / 4;
}

std::string Megabytes(uint64_t bytes) {
    // Any remainder below a megabyte adds one: 1048577 bytes read "2 MB".
    return std::to_string((bytes >> 20) + ((bytes & ((uint64_t{1} << 20) - 1)) != 0)) + " MB";
}

GlobalSettings& Globals() {
    static GlobalSettings settings;
    return settings;
}

namespace {

// A positive whole number of megabytes, and nothing else, that fits in bytes.
bool ReadMegabytes(std::string_view text, uint64_t& bytes) {
    uint64_t mb = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), mb);
    // Text left over, as in "16MB", is refused, and the upper limit keeps the shift below from
    // losing bits.
    if (error != std::errc() || end != text.data() + text.size() || mb == 0 || mb > (UINT64_MAX >> 20))
        return false;
    bytes = mb << 20;
    return true;
}

} // namespace

std::string ApplyEnvironment(GlobalSettings& settings) {
    std::string problems;
    for (auto [name, field] : {std::pair{"KELDO_BSP_MEMORY_MB", &settings.bspMemoryBudget},
                               std::pair{"KELDO_WAD_MEMORY_MB", &settings.wadMemoryBudget}}) {
        const char* value = std::getenv(name);
        // An unset variable is skipped; an empty one is a problem. Either way the field keeps its
        // value.
        if (value && !ReadMegabytes(value, *field))
            problems += std::string(problems.empty() ? "" : "; ") + name +
                        " is not a positive number of megabytes: \"" + value + "\"";
    }
    return problems;
}

} // namespace keldo
