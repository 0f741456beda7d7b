#pragma once

#include "platform/Prompts.h"

#include <QString>
#include <QWidget>

namespace keldo {

// The "Name (*.x)|*.x|All Files (*.*)|*.*||" filter form as Qt's "Name (*.x);;All Files (*)".
QString QtFileFilter(const std::string& filter);
// The chosen name with ".ext" added when it has no extension of its own.
std::string WithDefaultExtension(const std::string& path, const std::string& extension);

// Message boxes, file choosers and the colour chooser over Qt's standard dialogs. The editor's
// own dialogs come with their subsystems; until then their commands show a plain message.
class QtPrompts : public Prompts {
public:
    explicit QtPrompts(QWidget* parent = nullptr) : parent_(parent) {}

    void MessageBox(const std::string& text) override;
    std::optional<std::string> OpenFile(const FileDialogOptions& options) override;
    std::optional<std::string> SaveFile(const FileDialogOptions& options) override;
    std::optional<Colour> ChooseColour(Colour initial) override;

    // The editor's own dialogs are not built yet: each says so and counts as cancelled.
    bool RunBoxDialog(BoxValues&) override { return Placeholder("Cube"); }
    bool RunSpheroidDialog(SpheroidValues&) override { return Placeholder("Spheroid"); }
    bool RunCylinderDialog(CylinderValues&) override { return Placeholder("Cylinder"); }
    bool RunStaircaseDialog(StaircaseValues&) override { return Placeholder("Staircase"); }
    bool RunAttributesDialog(CBrushAttributesDialog&) override { return Placeholder("Brush Attributes"); }
    bool RunGridSettingsDialog(CGridSettingsDialog&) override { return Placeholder("Grid Settings"); }
    bool RunGroupDialog(CGroupDialog&) override { return Placeholder("Group Attributes"); }
    bool RunEntityEditor(CEntityDialog&) override { return Placeholder("Entity Editor"); }
    bool RunClassnameDialog(CClassnameDialog&) override { return Placeholder("Select Classname"); }
    bool RunBspManager(CBspManagerDialog&) override { return Placeholder("Bsp Manager"); }
    bool RunGlobalSettingsDialog(CGlobalSettingsDialog&) override { return Placeholder("Map Settings"); }

private:
    bool Placeholder(const char* dialog);
    std::optional<std::string> RunFileDialog(const FileDialogOptions& options, bool save);
    QWidget* parent_;
};

} // namespace keldo
