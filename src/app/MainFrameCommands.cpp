// SPDX-License-Identifier: GPL-2.0-or-later
// The main frame's commands: which the frame answers itself, which go to the active view or level,
// and the menu and button states that follow the level.

#include "app/MainFrame.h"

#include "app/Autosave.h"
#include "app/BuildCommands.h"
#include "app/ChildFrame.h"
#include "app/CommandTable.h"
#include "app/EditorSettings.h"
#include "app/FaceCommands.h"
#include "app/Level.h"
#include "app/MainFrameSettingsKeys.h"
#include "app/Manual.h"
#include "app/PreferencesDialog.h"
#include "app/QtPrompts.h"
#include "app/RecoveryStore.h"
#include "app/SplashWindow.h"
#include "app/ToolIcons.h"
#include "document/CommandIds.h"
#include "document/Document.h"
#include "platform/ExceptionText.h"
#include "platform/LongCommand.h"
#include "settings/GlobalSettings.h"
#include "textures/ui/TextureView.h"
#include "views/ui/KeldoView.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QSettings>
#include <QStatusBar>
#include <QToolBar>
#include <utility>

namespace keldo {

using namespace cmd;
using namespace mainframe;

namespace {

// Turns numeric command ids into work and keeps the menu and button states in step with it.
// OnCommand passes an id to DispatchCommand, which handles the frame's own commands in its switch
// and offers the rest to the build commands, the face commands, the active view and the active
// level, until one takes it. UpdateCommandStates then asks the same parts in the same order for
// the state of each action in actions_. An id that the frame handles itself therefore needs a
// place in both chains.
bool IsApplicationCommand(int id) {
    switch (id) {
    case kFileNew:
    case kFileOpen:
    case kAppExit:
    case kAppAbout:
    case kHelpTopics:
    case kHelp:
    case kContextHelp:
    case kViewToolbar:
    case kViewStatusBar:
    case kCameraSpeedSlow:
    case kCameraSpeedNormal:
    case kCameraSpeedFast:
    case kNextPane:
    case kPrevPane:
    case kFilePreferences:
        return true;
    default:
        return id >= kFileMru1 && id < kFileMru1 + CMainFrame::kMaxRecentFiles;
    }
}

} // namespace

// A dialog that answers false ends here with nothing stored. Otherwise the settings are written
// out, and the autosave interval is handed over at once so that it holds without a restart.
void CMainFrame::EditPreferences() {
    if (!RunPreferencesDialog(this, Globals()))
        return;
    QSettings store;
    StoreEditorSettings(Globals(), store);
    autosave_->SetMinutes(Globals().autosaveMinutes);
}

void CMainFrame::UpdateUndoTexts(const CLevel* level) {
    // An empty step name gives "&Undo" alone, and a step called "Paste" gives "&Undo Paste". Both
    // values go into one arg() call, so a "%1" inside a step name is not taken for a place marker.
    auto name = [](const char* verb, const std::string& step) {
        return step.empty() ? QString("&%1").arg(verb)
                            : QString("&%1 %2").arg(verb, QString::fromStdString(step));
    };
    if (QAction* undo = actions_.value(kUndo))
        undo->setText(name("Undo", level ? level->doc().UndoName() : std::string()));
    if (QAction* redo = actions_.value(kRedo))
        redo->setText(name("Redo", level ? level->doc().RedoName() : std::string()));
}

// False means that no level view is active or that the view did not take the command, so
// DispatchCommand can go on to the level.
bool CMainFrame::RouteToView(int id) {
    CKELDOView* view = activeView();
    return view && view->editing().OnCommand(id);
}

void CMainFrame::OnCommand(int id) {
    try {
        DispatchCommand(id);
    } catch (...) {
        // CurrentExceptionText needs the exception still in flight, so it has to be called inside
        // this handler. The states are refreshed after a failure too.
        prompts_->MessageBox("The command failed: " + CurrentExceptionText() + ".");
    }
    UpdateCommandStates();
}

void CMainFrame::DispatchCommand(int id) {
    CLevel* level = activeLevel();
    switch (id) {
    case kFileNew:
        NewLevel();
        break;
    case kFileOpen:
        OpenFromDialog();
        break;
    case kFileClose:
        if (level && CanCloseLevel(level)) {
            // CanCloseLevel has asked once for the whole level, so each window's close guard is
            // emptied before close(). framesOf answers a list of its own, which stays valid while
            // the windows go away.
            for (QMdiSubWindow* w : framesOf(level)) {
                static_cast<CChildFrame*>(w)->SetCloseGuard({});
                w->close();
            }
        }
        break;
    case kFileSave:
        SaveLevel(level, false);
        break;
    case kFileSaveAs:
        SaveLevel(level, true);
        break;
    case kAppExit:
        close();
        break;
    case kAppAbout:
        ShowAbout();
        break;
    case kHelpTopics:
    case kHelp:
    case kContextHelp:
        ShowManual();
        break;
    case kViewToolbar:
        toolBar_->setVisible(!toolBar_->isVisible());
        break;
    case kViewStatusBar:
        statusBar()->setVisible(!statusBar()->isVisible());
        break;
    case kFilePreferences:
        EditPreferences();
        break;
    case kCameraSpeedSlow:
    case kCameraSpeedNormal:
    case kCameraSpeedFast:
        // The speed is stored as CameraSpeedOf gives it, so the exact comparison in
        // UpdateCommandStates finds the matching menu item.
        Globals().cameraSpeed = CameraSpeedOf(id);
        QSettings().setValue(kCameraSpeedKey, Globals().cameraSpeed);
        break;
    case kNextPane:
    case kPrevPane:
        break; // level windows have no panes
    case kWindowNew:
        if (level)
            CreateLevelWindow(level);
        break;
    case kWindowCascade:
        CascadeWindows();
        break;
    case kWindowTile:
        TileWindows();
        break;
    case kFourViews:
        OpenFourViews();
        break;
    case kTextureBrowser:
        OpenTextureBrowser();
        break;
    case kCentreOnSelection:
        CentreOnSelection(level);
        break;
    case kGoToPlayerStart:
        ShowPlayerStart(level);
        break;
    default:
        if (id >= kFileMru1 && id < kFileMru1 + kMaxRecentFiles) {
            const int i = id - kFileMru1;
            // The ids cover all kMaxRecentFiles places even when fewer files are known. With two
            // recent files, kFileMru1 + 2 gives i = 2 and nothing opens.
            if (i < recent_.size())
                OpenLevel(recent_[i]);
            break;
        }
        // The order matters: the first part to answer true ends the search. The level comes last,
        // and the status bar message appears for three seconds only when there is a level and it
        // refuses the command too.
        if (build_->OnCommand(id))
            break;
        if (faces_->OnCommand(id))
            break;
        if (RouteToView(id))
            break;
        if (level && !level->OnCommand(id))
            statusBar()->showMessage("This command is not available yet.", 3000);
        break;
    }
}

void CMainFrame::UpdateCommandStates() {
    // updating_ stops a nested call that the changes below might set off. It is cleared only at
    // the end, so a return added in between must clear it as well, or the states would stay
    // frozen.
    if (updating_ || LongCommandRunning())
        return;
    updating_ = true;
    CLevel* level = activeLevel();
    CKELDOView* view = activeView();
    const bool childActive = mdi_->activeSubWindow() != nullptr;
    for (QMenu* m : levelMenus_)
        m->menuAction()->setVisible(level != nullptr);
    for (QAction* a : levelActions_)
        a->setVisible(level != nullptr);

    for (auto it = actions_.begin(); it != actions_.end(); ++it) {
        const int id = it.key();
        QAction* a = it.value();
        ViewCommandState state;
        if (IsApplicationCommand(id)) {
            // A speed other than zero marks one of the camera speed commands, which behave like a
            // radio group: the one equal to the current speed is checked.
            if (const double speed = CameraSpeedOf(id)) {
                state.checkable = true;
                state.checked = Globals().cameraSpeed == speed;
            } else {
                state.checkable = id == kViewToolbar || id == kViewStatusBar;
                // isVisibleTo(this) tells whether the bar would show with the frame, so the check
                // mark is right even while the frame itself is hidden. Commands other than the two
                // bars also get a value here, but it is dropped below because they are not
                // checkable.
                state.checked =
                    id == kViewToolbar ? toolBar_->isVisibleTo(this) : statusBar()->isVisibleTo(this);
            }
        } else if (id == kFourViews) {
            state.enabled = level != nullptr; // any window of a level, the texture browser's too
        } else if (id == kTextureBrowser) {
            // Needs some active window, whether or not it belongs to a level.
            state.enabled = childActive;
        } else if (auto fromBuild = build_->UpdateCommand(id)) {
            state = *fromBuild;
        } else if (auto fromFaces = faces_->UpdateCommand(id)) {
            state = *fromFaces;
        } else if (!level) {
            // The build and face commands were asked before this test, so they can answer without
            // a level. The branches below may use level without checking it.
            state.enabled = false;
        } else if (id == kFileClose || id == kFileSave || id == kFileSaveAs || id == kWindowNew ||
                   id == kWindowCascade || id == kWindowTile) {
            state.enabled = true;
        } else if (auto fromView = view ? view->editing().UpdateCommand(id) : std::nullopt) {
            state = *fromView;
        } else if (auto fromLevel = level->UpdateCommand(id)) {
            state = *fromLevel;
        } else {
            // Commands of the views need a level view; the rest belong to the level.
            static constexpr int kViewCommands[] = {
                kModeCamera,      kModeMoveRotate, kModeScale,  kModeShear, kModeEntity, kModeSelectBox,
                cmd::kAxisX,      cmd::kAxisY,     cmd::kAxisZ, kShowBrush, kResetBrush, kRotate90,
                kView3dWireframe, kViewSolid,      kViewTop,    kViewSide,  kViewFront,  kViewTexture};
            // Reached when neither the view nor the level gave a state. A command in the list is
            // disabled, while any other stays enabled and, if nothing takes it when chosen, leads
            // to the message in DispatchCommand.
            state.enabled =
                std::find(std::begin(kViewCommands), std::end(kViewCommands), id) == std::end(kViewCommands);
        }
        a->setEnabled(state.enabled);
        a->setCheckable(state.checkable);
        if (state.checkable)
            a->setChecked(state.checked);
    }
    UpdateUndoTexts(level);
    UpdateStatusPanes();
    updating_ = false;
}

} // namespace keldo
