#include "exchange/MapFile.h"
#include "exchange/MapNumbers.h"
#include "platform/CFormat.h"

namespace keldo {

bool ImportOriginValue(const std::string& value, Vector3& origin) {
    double q[3];
    if (ScanDoubles(value, q, 3) != 3)
        return false;
    // Quake's (x, y, z) is the editor's (x, z, y); real maps carry fractions.
    origin = {static_cast<double>(TruncateToInt(q[0])), static_cast<double>(TruncateToInt(q[2])),
              static_cast<double>(TruncateToInt(q[1]))};
    return true;
}

} // namespace keldo
