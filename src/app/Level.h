#pragma once

#include "textures/Texture.h"
#include "views/EditingView.h"

#include <QObject>
#include <optional>
#include <string>
#include <vector>

namespace keldo {

class Prompts;

// One open level as the shell sees it: its file, its modified flag, its editing state and
// the commands routed to it.
class CLevel : public QObject, public EditingTarget {
    Q_OBJECT
public:
    explicit CLevel(QObject* parent = nullptr);
    ~CLevel() override;

    // Reads a level file; on failure answers the reason and the level stays empty.
    std::optional<std::string> Open(const std::string& path);
    std::optional<std::string> Save(const std::string& path);

    const std::string& path() const { return path_; }
    bool IsModified() const { return modified_; }
    void SetModifiedFlag(bool modified = true);

    // Groups as the group bar lists them.
    std::vector<std::string> GroupNames() const { return groupNames_; }
    int CurrentGroup() const { return currentGroup_; }
    void SetCurrentGroup(int group);
    void AddGroup(const std::string& name) { groupNames_.push_back(name); }

    int GridSize() const { return static_cast<int>(gridSize_); }
    bool SnapToGrid() const { return snapToGrid_; }

    CTextureSet& textures() { return textures_; }
    const std::string& CurrentBrushTexture() const { return brushTexture_; }
    // The texture browser's pick: the brush takes the name, and the level must be saved.
    void SetCurrentBrushTexture(const std::string& name);

    // The level's commands; false for ids it does not handle.
    bool OnCommand(int id, Prompts& prompts);
    std::optional<ViewCommandState> UpdateCommand(int id) const;

    // EditingTarget.
    int Mode() const override { return mode_; }
    void SetMode(int mode) override { mode_ = mode; }
    int ModeBeforeCamera() const override { return modeBeforeCamera_; }
    void SetModeBeforeCamera(int mode) override { modeBeforeCamera_ = mode; }
    bool ShowBrush() const override { return showBrush_; }
    void SetShowBrush(bool show) override { showBrush_ = show; }
    bool AnySelected() const override { return false; }
    void MoveStep(double, double, double) override {}
    void RotateStep(double, double, double) override {}
    void ScaleStep(double, double, double) override {}
    void ShearStep(double, double, double) override {}
    void EndMove() override {}
    void EndRotate() override {}
    void EndScale() override {}
    void EndShear() override {}
    void MoveCurrentEntity(double, double, double) override {}
    void EndEntityMove() override {}
    void PickEntity(const Point&) override {}
    void BoxSelect(const Rect&, bool) override {}
    void PickBrush(const Point&) override {}
    void ResetCurrent() override {}
    void DeleteSelected() override {}
    void ChangeGridSize(bool up) override;
    void RedrawAllViews() override { emit redrawRequested(); }

signals:
    void redrawRequested();
    void groupsChanged();
    void gridChanged(int gridSize, bool snap);
    void modifiedChanged(bool modified);

private:
    std::string path_;
    bool modified_ = false;
    int mode_;
    int modeBeforeCamera_;
    bool showBrush_ = true;
    bool showEntities_ = true;
    bool snapToGrid_ = false;
    bool groupMovementMode_ = false;
    double gridSize_ = 64.0;
    int visibilityMode_;
    std::vector<std::string> groupNames_;
    int currentGroup_ = -1;
    CTextureSet textures_;
    std::string brushTexture_ = "tech05_1";
};

} // namespace keldo
