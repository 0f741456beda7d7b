// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "platform/Prompts.h"

#include <QString>
#include <QWidget>

namespace keldo {

// The "Name (*.x)|*.x|All Files (*.*)|*.*||" filter form as Qt's "Name (*.x);;All Files (*)".
QString QtFileFilter(const std::string& filter);
// The chosen name with ".ext" added when it has no extension of its own.
std::string WithDefaultExtension(const std::string& path, const std::string& extension);

// Message boxes, file choosers and the colour chooser over Qt's standard dialogs, and the
// editor's own dialogs from the subsystems' widgets.
class QtPrompts : public Prompts {
public:
    explicit QtPrompts(QWidget* parent = nullptr) : parent_(parent) {}

    void MessageBox(const std::string& text) override;
    void MessageWithDetails(const std::string& text, const std::string& details) override;
    std::optional<std::string> OpenFile(const FileDialogOptions& options) override;
    std::optional<std::string> SaveFile(const FileDialogOptions& options) override;
    std::optional<Colour> ChooseColour(Colour initial) override;

    // The editor's modal dialogs.
    bool RunBoxDialog(BoxValues& v) override;
    bool RunSpheroidDialog(SpheroidValues& v) override;
    bool RunCylinderDialog(CylinderValues& v) override;
    bool RunStaircaseDialog(StaircaseValues& v) override;
    bool RunAttributesDialog(CBrushAttributesDialog& v) override;
    bool RunGridSettingsDialog(CGridSettingsDialog& v) override;
    bool RunGroupDialog(CGroupDialog& v) override;
    bool RunEntityEditor(CEntityDialog& v) override;
    bool RunClassnameDialog(CClassnameDialog& v) override;
    bool RunBspManager(CBspManagerDialog& v) override;
    bool RunGlobalSettingsDialog(CGlobalSettingsDialog& v) override;

private:
    std::optional<std::string> RunFileDialog(const FileDialogOptions& options, bool save);
    QWidget* parent_;
};

} // namespace keldo
