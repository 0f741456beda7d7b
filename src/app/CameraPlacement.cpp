// SPDX-License-Identifier: GPL-2.0-or-later
// The main frame's camera commands: a level's first windows, its views taken to the player
// start, and centred on the current brush or entity.

#include "app/Level.h"
#include "app/MainFrame.h"
#include "document/CommandIds.h"
#include "document/Document.h"
#include "settings/GlobalSettings.h"
#include "views/LevelCameras.h"
#include "views/ui/KeldoView.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace keldo {

using namespace cmd;

void CMainFrame::OpenFirstViews(CLevel* level) {
    if (Globals().openInOneView) {
        CreateLevelWindow(level);
        return;
    }
    const QList<CKELDOView*> four = ArrangeFourViews(level);
    if (four.size() == 4 && four[3]->viewType() != kViewTexture)
        four[3]->SetViewType(kViewTexture);
    // Tiled again once the area has its size.
    if (!mdi_->isVisible() && !pendingPlacement_.contains(level))
        pendingPlacement_ << level;
}

void CMainFrame::ShowPlayerStart(CLevel* level) {
    if (!level)
        return;
    bool moved = false;
    for (CKELDOView* view : viewsOf(level))
        if (IsPerspectiveView(view->viewType()))
            moved = PlaceAtPlayerStart(view->state().renderer, level->doc()) || moved;
    if (moved)
        level->UpdateAllViews();
}

void CMainFrame::CentreOnSelection(CLevel* level) {
    if (!level)
        return;
    const auto box = SelectionBox(level->doc());
    if (!box)
        return;
    for (CKELDOView* view : viewsOf(level))
        CentreOn(view->state().renderer, IsPerspectiveView(view->viewType()), *box);
    level->UpdateAllViews();
}

} // namespace keldo
