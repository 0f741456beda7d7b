// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "app/FaceCommandIds.h"
#include "document/ui/FaceAlignmentDialog.h"
#include "views/EditingView.h"

#include <QObject>
#include <QPointer>
#include <optional>

namespace keldo {

class CLevel;
class CMainFrame;

// The commands on picked faces: the Face Alignment dialog (one per main window, following the
// active level), and copying one face's texture and alignment onto others.
class CFaceCommands : public QObject {
    Q_OBJECT
public:
    explicit CFaceCommands(CMainFrame& frame);

    // Those commands; false for any other id.
    bool OnCommand(int id);
    std::optional<ViewCommandState> UpdateCommand(int id) const;
    // Opens (or brings forward) the dialog on the active level's picked faces.
    void OpenDialog();
    CFaceAlignmentDialog* dialog() const { return dialog_; }

private:
    CMainFrame& frame_;
    QPointer<CFaceAlignmentDialog> dialog_;
    CLevel* dialogLevel_ = nullptr;
};

} // namespace keldo
