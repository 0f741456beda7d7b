// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "platform/Colour.h"

#include <optional>
#include <string>

namespace keldo {

// Dialog value objects, defined with their subsystems.
struct BoxValues;
struct SpheroidValues;
struct CylinderValues;
struct StaircaseValues;
class CBrushAttributesDialog;
class CGridSettingsDialog;
class CGroupDialog;
class CEntityDialog;
class CClassnameDialog;
class CBspManagerDialog;
class CGlobalSettingsDialog;

struct FileDialogOptions {
    std::string title;            // the dialog's caption; empty for the platform's own
    std::string defaultExtension; // without the dot
    // Filter in the pairs form "Map Files (*.map)|*.map|All Files (*.*)|*.*||"; empty for none.
    std::string filter;
    std::string initialName;
    bool overwritePrompt = false;
    bool hideReadOnly = false;
};

// What the editor asks of the user: message boxes, file choosers, the colour chooser and the
// editor's modal dialogs, each run on its value object. A dialog runner answers true for OK;
// the default of each runner is a dialog cancelled at once.
class Prompts {
public:
    virtual ~Prompts() = default;

    // A plain message box with an OK button.
    virtual void MessageBox(const std::string& text) = 0;
    // A message box whose longer details (a list, one item a line) show on request.
    virtual void MessageWithDetails(const std::string& text, const std::string& details) {
        MessageBox(text + "\n\n" + details);
    }
    virtual std::optional<std::string> OpenFile(const FileDialogOptions& options) = 0;
    virtual std::optional<std::string> SaveFile(const FileDialogOptions& options) = 0;
    // The colour the user chose, or nothing when the chooser was cancelled.
    virtual std::optional<Colour> ChooseColour(Colour initial) = 0;

    virtual bool RunBoxDialog(BoxValues&) { return false; }
    virtual bool RunSpheroidDialog(SpheroidValues&) { return false; }
    virtual bool RunCylinderDialog(CylinderValues&) { return false; }
    virtual bool RunStaircaseDialog(StaircaseValues&) { return false; }
    virtual bool RunAttributesDialog(CBrushAttributesDialog&) { return false; }
    virtual bool RunGridSettingsDialog(CGridSettingsDialog&) { return false; }
    virtual bool RunGroupDialog(CGroupDialog&) { return false; }
    virtual bool RunEntityEditor(CEntityDialog&) { return false; }
    virtual bool RunClassnameDialog(CClassnameDialog&) { return false; }
    virtual bool RunBspManager(CBspManagerDialog&) { return false; }
    virtual bool RunGlobalSettingsDialog(CGlobalSettingsDialog&) { return false; }
};

} // namespace keldo
