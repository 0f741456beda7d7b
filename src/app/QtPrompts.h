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

    // The editor's dialogs; those not built yet say so and count as cancelled.
    bool RunBoxDialog(BoxValues& v) override;
    bool RunSpheroidDialog(SpheroidValues& v) override;
    bool RunCylinderDialog(CylinderValues& v) override;
    bool RunStaircaseDialog(StaircaseValues& v) override;
    bool RunAttributesDialog(CBrushAttributesDialog&) override { return Placeholder("Brush Attributes"); }
    bool RunGridSettingsDialog(CGridSettingsDialog& v) override;
    bool RunGroupDialog(CGroupDialog&) override { return Placeholder("Group Attributes"); }
    bool RunEntityEditor(CEntityDialog&) override { return Placeholder("Entity Editor"); }
    bool RunClassnameDialog(CClassnameDialog&) override { return Placeholder("Select Classname"); }
    bool RunBspManager(CBspManagerDialog& v) override;
    bool RunGlobalSettingsDialog(CGlobalSettingsDialog& v) override;

private:
    bool Placeholder(const char* dialog);
    std::optional<std::string> RunFileDialog(const FileDialogOptions& options, bool save);
    QWidget* parent_;
};

} // namespace keldo
