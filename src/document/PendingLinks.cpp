// Temporary stand-ins for functions other subsystems define; each goes when theirs lands.

#include "csg/BspTree.h"
#include "document/SubsystemDialogs.h"
#include "exchange/Export3dm.h"
#include "exchange/MapFile.h"
#include "textures/GlobalSettings.h"

namespace keldo {

bool Export3dm(const CConstructiveBsp&, const std::string&, std::string* error) {
    if (error)
        *error = "3DM export is not available yet";
    return false;
}
bool ExportMap(CKELDODoc&, const std::string&, std::string* error) {
    if (error)
        *error = "MAP export is not available yet";
    return false;
}
bool ImportMap(CKELDODoc&, const std::string&, Prompts&) {
    return false;
}


} // namespace keldo
