#include "settings/GlobalSettings.h"

namespace keldo {

GlobalSettings& Globals() {
    static GlobalSettings settings;
    return settings;
}

} // namespace keldo
