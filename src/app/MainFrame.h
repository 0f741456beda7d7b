// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "document/ViewLayout.h"

#include <QHash>
#include <QPointer>
#include <QMainWindow>
#include <QStringList>
#include <functional>
#include <memory>
#include <string>

class QAction;
class QComboBox;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QToolBar;

namespace keldo {

class CAutosave;
class CBuildCommands;
class CChildFrame;
class CKELDODoc;
class CKELDOView;
class CLevel;
class CTextureView;
class CFaceCommands;
class Prompts;
class RecoveryStore;

// The editor's main window: the level windows in a multiple-document area, the main tool bar,
// the group bar with its group list, the status bar with the grid pane, and the menus.
class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int kMaxRecentFiles = 4;
    static constexpr int kGroupComboId = 104;

    explicit CMainFrame(QWidget* parent = nullptr);
    ~CMainFrame() override;

    QMdiArea* mdiArea() const { return mdi_; }
    QComboBox* groupCombo() const { return groupCombo_; }
    QToolBar* toolBar() const { return toolBar_; }
    QToolBar* groupBar() const { return groupBar_; }
    QString gridPaneText() const;
    // The status bar's state text (what is edited, the tool and axis lock), the geometry pane
    // and the cursor pane.
    QString stateText() const;
    QString geometryPaneText() const;
    QString cursorPaneText() const;
    // A message shown for a while over the state text.
    void ShowStatusMessage(const QString& text);
    QAction* action(int id) const { return actions_.value(id); }

    // Levels and their windows.
    CLevel* NewLevel();
    // Opens a level file in a new window (a Quake .map file is imported into a new level); a
    // failure is reported and answers null.
    CLevel* OpenLevel(const QString& path);
    CLevel* activeLevel() const;
    CKELDOView* activeView() const;
    QList<CKELDOView*> viewsOf(const CLevel* level) const;
    QList<QMdiSubWindow*> framesOf(const CLevel* level) const;
    CKELDOView* CreateLevelWindow(CLevel* level);
    // Takes a level document and opens its windows: those it was saved with, or a first one.
    CLevel* AddLevel(std::unique_ptr<CKELDODoc> doc);
    // The level's windows as they stand, in the form saved with it.
    ViewLayout CaptureLayout(const CLevel* level) const;

    void FillGroupCombo();
    void OnGroupSelected(int index);
    void SetGridPaneText(int gridSize, bool snap);
    void OpenFourViews();
    // The first windows of a level without saved ones: the four-view layout with a textured
    // perspective view, or one view when the preferences ask for it.
    void OpenFirstViews(CLevel* level);
    // The four-view layout of a level: its open views become side, top, front and a perspective
    // view (keeping the types that fit, opening only what is missing), tiled over the area with
    // every other window an icon. Answers the four views in that order.
    QList<CKELDOView*> ArrangeFourViews(CLevel* level);
    void OpenTextureBrowser();
    // The perspective cameras of the level's views at its player start (or looking at the
    // whole level), and every camera of them centred on the current brush or entity.
    void ShowPlayerStart(CLevel* level);
    void CentreOnSelection(CLevel* level);
    // Tile and Cascade arrange the active level's open windows in creation order; the windows
    // of other levels become icons, and the icons line up along the bottom.
    void TileWindows();
    void CascadeWindows();

    // Runs a command the way a menu item, button or key would, then refreshes the states. A
    // command that fails (memory running out, a brush the world cannot take) is reported in a
    // message box; the commands leave the level as it was before them.
    void OnCommand(int id);
    void UpdateCommandStates();

    QStringList recentFiles() const { return recent_; }
    // How a recent file shows in the File menu: the name alone for a file in the current
    // folder, else its path, shortened in the middle to fit.
    static QString RecentFileDisplayName(const QString& path);
    // The Window menu's list of the open windows ("&1 -Top View-", ...), the active one checked.
    QList<QAction*> windowListActions() const { return windowList_; }

    // What the frame asks the user through (replaced by tests).
    void SetPrompts(std::unique_ptr<Prompts> prompts);
    Prompts& prompts() const { return *prompts_; }
    // The Build menu: compile profiles, the running compile and its log, the leak path.
    CBuildCommands* buildCommands() const { return build_; }
    CFaceCommands* faceCommands() const { return faces_; }
    // The manual Help shows in the web browser: the one installed with the program, if any
    // (tests set another).
    void SetManualPath(const QString& path) { manualPath_ = path; }
    // The save question when a modified level closes: answers QMessageBox::Yes, No or Cancel.
    void SetSaveQuestion(std::function<int(const QString&)> ask) { askSave_ = std::move(ask); }
    void AddRecentFile(const QString& path);
    // The Window menu's "More Windows..." list: given the titles and the active one's index,
    // answers the chosen index or -1.
    void SetWindowChooser(std::function<int(const QStringList&, int)> choose) {
        chooseWindow_ = std::move(choose);
    }

    // Autosave and recovery. The recovery files live under RecoveryStore::DefaultRoot()
    // unless a test moves them.
    CAutosave& autosave() const { return *autosave_; }
    RecoveryStore& recovery() const { return *recovery_; }
    void SetRecoveryFolder(const QString& root);
    // Asks, for each level an editor left behind when it ended without cleaning up, "Recover
    // LEVEL.kld from 12:04?": Yes opens the recovered copy as modified and unsaved, No deletes
    // it, Cancel keeps it for the next start. Answers how many levels were recovered.
    int OfferRecovery();
    // The recovery question: answers QMessageBox::Yes, No or Cancel (replaced by tests).
    void SetRecoveryQuestion(std::function<int(const QString&)> ask) { askRecover_ = std::move(ask); }

protected:
    void closeEvent(QCloseEvent*) override;
    void dragEnterEvent(QDragEnterEvent*) override;
    void dropEvent(QDropEvent*) override;
    void showEvent(QShowEvent*) override;

private:
    void BuildMenus();
    void BuildToolBars();
    void BuildStatusBar();
    // Refreshes the state text and, unless a drag is showing its own, the geometry pane.
    void UpdateStatusPanes();
    QAction* MakeAction(int id, const QString& text, const QString& prompt);
    void OnSubWindowActivated(QMdiSubWindow* window);
    bool RouteToView(int id);
    void DispatchCommand(int id);
    void OpenFromDialog();
    bool SaveLevel(CLevel* level, bool askName);
    // Whether the level may go: asks to save it when modified.
    bool CanCloseLevel(CLevel* level);
    void RefreshRecentMenu();
    // Rebuilds the window list at the end of the Window menu.
    void RefreshWindowList();
    // The caption names the active level: "KELDO - LEVEL.kld".
    void UpdateFrameTitle();
    void WatchFrame(QMdiSubWindow* frame);
    // The level's name in the titles of its windows, after it was named or renamed.
    void RefreshLevelTitles(CLevel* level);
    void ActivateFrame(QMdiSubWindow* frame);
    int ChooseWindowFromList(const QStringList& titles, int current);
    // Moves a new window that reaches past the area's edge back inside it.
    void KeepInsideArea(QMdiSubWindow* frame, QMdiSubWindow* previous);
    void ShowAbout();
    // Help: the manual in the desktop's web browser.
    void ShowManual();
    void EditPreferences();
    // The Edit menu names the steps Undo and Redo would take.
    void UpdateUndoTexts(const CLevel* level);
    // Opens the windows of a saved layout; their frames are placed once the area has its size.
    void RestoreLayout(CLevel* level, const ViewLayout& layout);
    void PlaceSavedFrames(CLevel* level, const ViewLayout& layout);
    // The active level's open windows, other levels' minimised on the way.
    QList<QMdiSubWindow*> OpenFramesOfActiveLevel();
    // Lines the minimised windows up along the bottom; answers the area above them.
    QRect LineUpIcons();
    void TileFrames(const QList<QMdiSubWindow*>& frames, const QRect& area);
    CLevel* levelOf(QMdiSubWindow* window) const;
    void LevelWindowClosed(CLevel* level);

    QMdiArea* mdi_;
    QToolBar* toolBar_ = nullptr;
    QToolBar* groupBar_ = nullptr;
    QComboBox* groupCombo_ = nullptr;
    QLabel* messagePane_ = nullptr;
    QLabel* gridPane_ = nullptr;
    QLabel* geometryPane_ = nullptr;
    QLabel* cursorPane_ = nullptr;
    QHash<int, QAction*> actions_;
    QList<QMenu*> levelMenus_;
    QList<QAction*> levelActions_;
    QList<QAction*> recentActions_;
    QAction* recentSeparator_ = nullptr;
    QMenu* windowMenu_ = nullptr;
    QAction* windowListSeparator_ = nullptr;
    QList<QAction*> windowList_;
    QStringList recent_;
    std::unique_ptr<Prompts> prompts_;
    QString manualPath_;
    std::function<int(const QString&)> askSave_;
    std::function<int(const QStringList&, int)> chooseWindow_;
    CBuildCommands* build_ = nullptr;
    CFaceCommands* faces_ = nullptr;
    std::function<int(const QString&)> askRecover_;
    std::unique_ptr<RecoveryStore> recovery_;
    CAutosave* autosave_ = nullptr;
    bool updating_ = false;
    QList<QPointer<CLevel>> pendingPlacement_; // levels opened before the frame was shown
    int untitledCount_ = 0;
};

} // namespace keldo
