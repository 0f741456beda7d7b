// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <vector>

namespace keldo {
class CKELDODoc;
}

namespace keldo::tool {

struct SampleLevel {
    const char* fileName;
    const char* summary;
    void (*build)(CKELDODoc& doc);
};

// The example levels make-sample-data writes beside the palette and the WAD.
const std::vector<SampleLevel>& SampleLevels();

} // namespace keldo::tool
