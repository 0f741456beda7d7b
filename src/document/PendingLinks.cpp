// Temporary stand-ins for functions other subsystems define; each goes when theirs lands.

#include "csg/BspTree.h"
#include "document/SubsystemDialogs.h"
#include "document/TextArchive.h"
#include "exchange/Export3dm.h"
#include "exchange/MapFile.h"
#include "platform/CFormat.h"
#include "textures/GlobalSettings.h"

namespace keldo {

void CConstructiveBsp::ApplyBrush(CKeldoBrush&, int) {}
void CConstructiveBsp::RelinkBrushes(CKeldoBrush*) {}
void CConstructiveBsp::QuickRebuild(Progress*, bool) {}
void CConstructiveBsp::OptimalRebuild(Progress*, bool) {}
void CConstructiveBsp::CollectStatistics() {}
// Only the empty world, which is all these stand-ins can build.
void CConstructiveBsp::Write(TextArchive& ar) const {
    ar.WriteKey("CConstructiveBsp1");
    ar.WriteInt("CoCount", 0);
    ar.WriteKey("End CConstructiveBsp");
}
void CConstructiveBsp::Read(TextArchive& ar) {
    Clear();
    if (ar.FindHeader("CConstructiveBsp1"))
        while (ar.ReadLine() && ar.TrimLine() != 0 && !StartsWithNoCase(ar.line, "End CConstructiveBsp")) {
        }
}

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

void EditGlobalSettings(GlobalSettings&, Prompts&) {}
void RunBspManager(CConstructiveBsp&, Prompts&) {}

} // namespace keldo
