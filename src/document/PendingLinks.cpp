// Temporary stand-ins for functions other subsystems define; each goes when theirs lands.

#include "brushes/Brush.h"
#include "brushes/PrimitiveValues.h"
#include "csg/BspTree.h"
#include "document/SubsystemDialogs.h"
#include "exchange/Export3dm.h"
#include "exchange/MapFile.h"
#include "textures/GlobalSettings.h"

#include <cmath>

namespace keldo {

void CKeldoBrush::Reset(int set) {
    rotation[set] = {};
    scale[set] = {1, 1, 1};
    shear[set] = {};
    livePosition[set] = position[set];
    liveRotation[set] = rotation[set];
}

void CKeldoBrush::ResetGroupTransform() {
    rotation[GROUP_TRANSFORM] = {};
    scale[GROUP_TRANSFORM] = {1, 1, 1};
    shear[GROUP_TRANSFORM] = {};
    liveRotation[GROUP_TRANSFORM] = rotation[GROUP_TRANSFORM];
}

void CKeldoBrush::SetGroupPivot(const Vector3& p) {
    ResetGroupTransform();
    position[GROUP_TRANSFORM] = livePosition[GROUP_TRANSFORM] = p;
}

void CKeldoBrush::MoveDrag(double dx, double dy, double dz) {
    const int mask = Globals().activeAxisMask;
    if (mask & kAxisX)
        livePosition[0].x -= dx;
    if (mask & kAxisY)
        livePosition[0].y -= dy;
    if (mask & kAxisZ)
        livePosition[0].z -= dz;
    const Vector3 d = livePosition[0] - position[0];
    moveMatrix.SetIdentity();
    moveMatrix.Translate(d.x, d.y, d.z);
}

void CKeldoBrush::MoveEnd(double step) {
    const int mask = Globals().activeAxisMask;
    auto snap = [step](double v) { return step * std::floor(v / step + 0.5); };
    if (mask & kAxisX)
        livePosition[0].x = snap(livePosition[0].x);
    if (mask & kAxisY)
        livePosition[0].y = snap(livePosition[0].y);
    if (mask & kAxisZ)
        livePosition[0].z = snap(livePosition[0].z);
    const Vector3 d = livePosition[0] - position[0];
    Matrix4 t;
    t.Translate(d.x, d.y, d.z);
    placement.PreMultiply(t);
    position[0] += d;
    livePosition[0] = position[0];
    moveMatrix.SetIdentity();
}

void CKeldoBrush::RotateDrag(double, double, double, int) {}
void CKeldoBrush::RotateEnd(double, int) {}
void CKeldoBrush::ScaleDrag(double, double, double, int) {}
void CKeldoBrush::ScaleEnd(int) {}
void CKeldoBrush::ShearDrag(double, double, double, int) {}
void CKeldoBrush::ShearEnd(int) {}

void GenerateCylinder(const CylinderValues&, CKeldoBrush&) {}
void GenerateStaircase(const StaircaseValues&, CKeldoBrush&) {}
void RunSpheroidCommand(SpheroidValues&, CKeldoBrush&, Prompts&) {}

void CConstructiveBsp::ApplyBrush(CKeldoBrush&, int) {}
void CConstructiveBsp::RelinkBrushes(CKeldoBrush*) {}
void CConstructiveBsp::QuickRebuild(Progress*, bool) {}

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
