// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>

namespace keldo {

// The machine's physical memory in bytes; 0 when the system does not say.
uint64_t PhysicalMemoryBytes();

} // namespace keldo
