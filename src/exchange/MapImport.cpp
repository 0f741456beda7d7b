// SPDX-License-Identifier: GPL-2.0-or-later
#include "exchange/MapFile.h"
#include "exchange/MapNumbers.h"
#include "platform/CFormat.h"

namespace keldo {

std::string WholeOriginValue(const std::string& value) {
    double q[3];
    // Fewer than three numbers, as in "12 5", gives the text back unchanged; otherwise it is
    // rebuilt with single blanks between the integers.
    if (ScanDoubles(value, q, 3) != 3)
        return value;
    return FormatInt(SaturateInt(q[0])) + " " + FormatInt(SaturateInt(q[1])) + " " +
           FormatInt(SaturateInt(q[2]));
}

} // namespace keldo
