#include "app/Level.h"

#include "document/CommandIds.h"
#include "platform/Prompts.h"
#include "textures/GlobalSettings.h"

#include <cerrno>
#include <cstring>
#include <fstream>

namespace keldo {

using namespace cmd;

CLevel::CLevel(QObject* parent)
    : QObject(parent), mode_(kModeCamera), modeBeforeCamera_(kModeMoveRotate), visibilityMode_(kShowAll),
      textures_(Globals().palettePath, Globals().wadPath) {}

CLevel::~CLevel() = default;

std::optional<std::string> CLevel::Open(const std::string& path) {
    std::ifstream in(path);
    if (!in)
        return std::string(std::strerror(errno));
    path_ = path;
    return std::nullopt;
}

std::optional<std::string> CLevel::Save(const std::string&) {
    return std::string("levels cannot be written by this build yet");
}

void CLevel::SetModifiedFlag(bool modified) {
    if (modified_ == modified)
        return;
    modified_ = modified;
    emit modifiedChanged(modified);
}

void CLevel::SetCurrentGroup(int group) {
    currentGroup_ = group;
    emit groupsChanged();
    RedrawAllViews();
}

void CLevel::SetCurrentBrushTexture(const std::string& name) {
    brushTexture_ = name;
    SetModifiedFlag();
}

void CLevel::ChangeGridSize(bool up) {
    if (up)
        gridSize_ *= 2;
    else if (gridSize_ >= 2.0)
        gridSize_ *= 0.5;
    emit gridChanged(GridSize(), snapToGrid_);
    RedrawAllViews();
}

bool CLevel::OnCommand(int id, Prompts& prompts) {
    switch (id) {
    case kUseGrid:
        snapToGrid_ = !snapToGrid_;
        emit gridChanged(GridSize(), snapToGrid_);
        RedrawAllViews();
        return true;
    case kShowEntities:
        showEntities_ = !showEntities_;
        RedrawAllViews();
        return true;
    case kShowAll:
    case kShowVisibleGroups:
    case kShowCurrentGroup:
        visibilityMode_ = id;
        RedrawAllViews();
        return true;
    case kSelectBrush:
        mode_ = kModeSelectBrush;
        return true;
    case kGroupMovementMode:
        groupMovementMode_ = !groupMovementMode_;
        return true;
    case kAttributes:
    case kCube:
    case kSpheroid:
    case kCylinder:
    case kStaircase:
    case kGridSettings:
    case kBspManager:
    case kEntityEditor:
    case kGroupEditor:
    case kMapSettings:
        prompts.MessageBox("This dialog is not available yet.");
        return true;
    default:
        return false;
    }
}

std::optional<ViewCommandState> CLevel::UpdateCommand(int id) const {
    switch (id) {
    case kUseGrid:
        return ViewCommandState{true, true, snapToGrid_};
    case kShowEntities:
        return ViewCommandState{true, true, showEntities_};
    case kShowAll:
    case kShowVisibleGroups:
    case kShowCurrentGroup:
        return ViewCommandState{true, true, visibilityMode_ == id};
    case kSelectBrush:
        return ViewCommandState{true, true, mode_ == kModeSelectBrush};
    case kGroupMovementMode:
        return ViewCommandState{true, true, groupMovementMode_};
    case kUndo:
    case kRedo:
    case kCut:
    case kCopy:
    case kPaste:
    case kTextures:
    case kHideNonLights:
    case kCopyEntity:
    case kDeleteBrush:
    case kNextBrush:
    case kPreviousBrush:
    case kCopyToCurrent:
    case kAddSelectedToGroup:
    case kCreateGroup:
    case kRemoveSelectedFromGroup:
        return ViewCommandState{false, false, false};
    case kAttributes:
    case kCube:
    case kSpheroid:
    case kCylinder:
    case kStaircase:
    case kGridSettings:
    case kBspManager:
    case kEntityEditor:
    case kGroupEditor:
    case kMapSettings:
        return ViewCommandState{};
    default:
        return std::nullopt;
    }
}

} // namespace keldo
