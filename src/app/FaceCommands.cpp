// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/FaceCommands.h"

#include "app/EditorSettings.h"
#include "app/Level.h"
#include "app/MainFrame.h"
#include "document/Document.h"
#include "document/ui/FaceAlignmentDialog.h"
#include "settings/GlobalSettings.h"

#include <QSettings>

namespace keldo {

using namespace cmd;

// Runs the commands on picked faces through the active level's document and keeps at most one
// alignment dialog, tied to the level it was made for. OnCommand carries a command out and
// UpdateCommand says how its menu item looks; both switch on the same ids, so a new command needs
// a case in each. With no level open the texture lock is the one command that still does
// something, as it changes a global setting.
CFaceCommands::CFaceCommands(CMainFrame& frame) : QObject(&frame), frame_(frame) {}

void CFaceCommands::OpenDialog() {
    CLevel* level = frame_.activeLevel();
    if (!level)
        return;
    // dialog_ is a QPointer: it turns null when the dialog is deleted, here or along with its
    // level, so the next test then builds a new one.
    if (dialog_ && dialogLevel_ != level)
        delete dialog_; // made for another level
    if (!dialog_) {
        dialog_ = new CFaceAlignmentDialog(level->doc(), &frame_);
        dialogLevel_ = level;
        // Gone with its level; following its picks and undos.
        connect(level, &QObject::destroyed, dialog_, &QObject::deleteLater);
        connect(level, &CLevel::redrawRequested, dialog_, &CFaceAlignmentDialog::RefreshIfChanged);
    }
    dialog_->Refresh();
    dialog_->show();
    dialog_->raise();
    dialog_->activateWindow();
}

bool CFaceCommands::OnCommand(int id) {
    CLevel* level = frame_.activeLevel();
    switch (id) {
    case kFaceAlignment:
        OpenDialog();
        return true;
    case kCopyFaceAlignment:
        if (level && level->doc().CopyFaceAlignment())
            frame_.ShowStatusMessage(
                QString("Copied %1's alignment").arg(QString::fromStdString(level->doc().copiedFace->name.str())));
        // True even when nothing was copied: the answer says whose id it is, not whether it
        // worked.
        return true;
    case kPasteFaceAlignment:
        if (level && level->doc().PasteFaceAlignment() && dialog_)
            dialog_->Refresh();
        return true;
    case kTextureLock: {
        Globals().textureLock = !Globals().textureLock;
        QSettings store;
        StoreEditorSettings(Globals(), store);
        frame_.ShowStatusMessage(Globals().textureLock ? "Texture lock on: textures move with their faces"
                                                       : "Texture lock off: textures stay where they are in the world");
        return true;
    }
    default:
        return false;
    }
}

std::optional<ViewCommandState> CFaceCommands::UpdateCommand(int id) const {
    const CLevel* level = frame_.activeLevel();
    // True only with a level open, which lets the paste case below use level after testing picked
    // alone.
    const bool picked = level && !level->doc().pickedFaces.empty();
    switch (id) {
    case kFaceAlignment:
        return ViewCommandState{level != nullptr};
    case kCopyFaceAlignment:
        return ViewCommandState{picked};
    case kPasteFaceAlignment:
        return ViewCommandState{picked && level->doc().copiedFace.has_value()};
    case kTextureLock:
        return ViewCommandState{true, true, Globals().textureLock};
    default:
        return std::nullopt;
    }
}

} // namespace keldo
