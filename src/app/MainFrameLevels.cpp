// SPDX-License-Identifier: GPL-2.0-or-later
// The main frame's levels: made, opened, saved, closed, dropped on the window, and the recent files.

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
#include "settings/GlobalSettings.h"
#include "textures/ui/TextureView.h"
#include "views/ui/KeldoView.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QMimeData>
#include <QSettings>
#include <QTimer>
#include <utility>

namespace keldo {

using namespace cmd;
using namespace mainframe;

namespace {

// Carries a level from its document to its windows and back to a file. New, opened and imported
// documents all pass through AddLevel, which makes the CLevel, connects its signals and opens its
// windows. SaveLevel writes the level with its window layout, and CanCloseLevel puts the save
// question in front of every close. Files dropped on the window and those picked in the dialog go
// through OpenLevel, and both opening and saving move the file to the front of the recent list.
constexpr const char* kLevelFilter = "KELDO Files (*.kld)|*.kld|All Files (*.*)|*.*||";

} // namespace

CLevel* CMainFrame::NewLevel() {
    return AddLevel(CLevel::NewDocument());
}

CLevel* CMainFrame::AddLevel(std::unique_ptr<CKELDODoc> doc) {
    // The frame is handed over as the level's parent, and OpenLevel relies on that when it looks
    // for open levels among the frame's children.
    auto* level = new CLevel(std::move(doc), *prompts_, this);
    // Only a level without a path takes a number, so the first one is titled "KELDO1".
    if (level->path().empty())
        level->SetUntitledTitle(QString("KELDO%1").arg(++untitledCount_));
    // The view that sent the request is skipped, as it is named by the except pointer. Windows
    // holding something other than a level view are always updated.
    connect(level, &CLevel::redrawRequested, this, [this, level](const void* except) {
        for (QMdiSubWindow* w : framesOf(level)) {
            auto* view = qobject_cast<CKELDOView*>(w->widget());
            if (!view || !view->IsRedrawSender(except))
                w->widget()->update();
        }
    });
    connect(level, &CLevel::groupsChanged, this, &CMainFrame::FillGroupCombo);
    connect(level, &CLevel::gridChanged, this, &CMainFrame::SetGridPaneText);
    connect(level, &CLevel::statusMessage, this, &CMainFrame::ShowStatusMessage);
    connect(level, &CLevel::playerStartRequested, this, [this, level] { ShowPlayerStart(level); });
    // A saved layout without views counts as none, so a level cannot come up without a window.
    if (level->doc().layout && !level->doc().layout->views.empty()) {
        RestoreLayout(level, *level->doc().layout);
    } else {
        OpenFirstViews(level);
        // A level that holds something is seen from where the player comes in.
        ShowPlayerStart(level);
    }
    SetGridPaneText(level->GridSize(), level->SnapToGrid());
    FillGroupCombo();
    // Told once the windows are up: a level named on the command line comes before them.
    if (std::vector<std::string> problems = level->OpenProblems(); !problems.empty())
        QTimer::singleShot(0, this, [this, problems] {
            // The list was captured by value because the local one is gone when the timer fires,
            // back in the event loop.
            for (const std::string& problem : problems) {
                // A problem with a list behind a blank line shows the list as details.
                const size_t list = problem.find("\n\n");
                // "Missing textures\n\nA\nB" is split into the text "Missing textures" and the
                // details "A\nB"; the + 2 skips the two line breaks.
                if (list == std::string::npos)
                    prompts_->MessageBox(problem);
                else
                    prompts_->MessageWithDetails(problem.substr(0, list), problem.substr(list + 2));
            }
        });
    return level;
}

CLevel* CMainFrame::OpenLevel(const QString& path) {
    // A level already open is not read a second time: its first window comes forward.
    const QString wanted = QFileInfo(path).absoluteFilePath();
    // Both sides are compared as absolute paths, so a relative name finds a level opened by its
    // full one. Untitled levels have no path and are passed over.
    for (CLevel* open : findChildren<CLevel*>()) {
        if (open->path().empty() ||
            QFileInfo(QString::fromStdString(open->path())).absoluteFilePath() != wanted)
            continue;
        if (const QList<QMdiSubWindow*> frames = framesOf(open); !frames.isEmpty()) {
            if (frames.first()->isMinimized())
                frames.first()->showNormal();
            mdi_->setActiveSubWindow(frames.first());
        }
        AddRecentFile(wanted);
        return open;
    }
    std::string error; // names the file
    // The ending alone decides, in upper or lower case: "E1M1.MAP" is imported, and anything else
    // is read as a level file.
    auto doc = path.endsWith(".map", Qt::CaseInsensitive) ? CLevel::ImportDocument(path.toStdString(), &error)
                                                          : CLevel::OpenDocument(path.toStdString(), &error);
    if (!doc) {
        prompts_->MessageBox("Cannot open " + error);
        return nullptr;
    }
    CLevel* level = AddLevel(std::move(doc));
    // path may refer to an entry of recent_, since DispatchCommand passes recent_[i].
    // AddRecentFile changes that list, so path must not be read after this call.
    AddRecentFile(QFileInfo(path).absoluteFilePath());
    FillGroupCombo();
    return level;
}

void CMainFrame::OpenFromDialog() {
    FileDialogOptions options;
    options.defaultExtension = "kld";
    options.filter = kLevelFilter;
    if (const auto path = prompts_->OpenFile(options))
        OpenLevel(QString::fromStdString(*path));
}

// Answers true only when the file was written. No level, a cancelled dialog and a failed write all
// give false, which CanCloseLevel passes on to keep the level open.
bool CMainFrame::SaveLevel(CLevel* level, bool askName) {
    if (!level)
        return false;
    std::string path = level->path();
    if (askName || path.empty()) {
        FileDialogOptions options;
        options.defaultExtension = "kld";
        options.filter = kLevelFilter;
        options.initialName = path;
        options.overwritePrompt = true;
        const auto chosen = prompts_->SaveFile(options);
        if (!chosen)
            return false;
        path = *chosen;
    }
    // The layout is part of the document, so it has to be captured before Save writes it.
    level->doc().layout = CaptureLayout(level);
    if (const auto error = level->Save(path)) { // names the file
        prompts_->MessageBox("Cannot save " + *error);
        return false;
    }
    // From here on the file is written. Clearing the modified flag or forgetting the autosave copy
    // any earlier would leave a failed save looking like a finished one.
    level->SetModifiedFlag(false);
    autosave_->Forget(level); // the level's own file holds it now
    RefreshLevelTitles(level);
    UpdateFrameTitle();
    AddRecentFile(QFileInfo(QString::fromStdString(path)).absoluteFilePath());
    return true;
}

// No lets the level go without clearing its modified flag. Yes lets it go only if the save
// succeeds, so cancelling the file dialog also cancels the close.
bool CMainFrame::CanCloseLevel(CLevel* level) {
    if (!level || !level->IsModified())
        return true;
    const QString question = QString("Save changes to %1?").arg(level->Title());
    const int answer = askSave_
                           ? askSave_(question)
                           : QMessageBox::question(this, "KELDO", question,
                                                   QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    if (answer == QMessageBox::Cancel)
        return false;
    if (answer == QMessageBox::Yes)
        return SaveLevel(level, false);
    return true;
}

void CMainFrame::closeEvent(QCloseEvent* e) {
    // A level with several windows is collected once, so its question is asked once. Windows that
    // belong to no level are skipped.
    QList<CLevel*> levels;
    for (QMdiSubWindow* w : mdi_->subWindowList())
        if (CLevel* l = levelOf(w); l && !levels.contains(l))
            levels << l;
    for (CLevel* l : levels) {
        // One refusal keeps the whole editor open. Levels saved earlier in this loop stay saved.
        if (!CanCloseLevel(l)) {
            e->ignore();
            return;
        }
    }
    CSplashWindow::HideSplash();
    QMainWindow::closeEvent(e);
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* e) {
    if (e->mimeData()->hasUrls())
        e->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* e) {
    // Every local file in the drop is opened in turn. dragEnterEvent only checks that there are
    // URLs, so other kinds are sorted out here.
    for (const QUrl& url : e->mimeData()->urls())
        if (url.isLocalFile())
            OpenLevel(url.toLocalFile());
    e->acceptProposedAction();
}

void CMainFrame::AddRecentFile(const QString& path) {
    // Removing the path first moves a known file to the front instead of listing it twice. Paths
    // are compared as text, so callers pass absolute ones.
    recent_.removeAll(path);
    recent_.prepend(path);
    while (recent_.size() > kMaxRecentFiles)
        recent_.removeLast();
    QSettings().setValue(kRecentKey, recent_);
    RefreshRecentMenu();
}

QString CMainFrame::RecentFileDisplayName(const QString& path) {
    constexpr int kMaxLength = 30;
    const QFileInfo info(path);
    if (QDir::cleanPath(info.absolutePath()) == QDir::cleanPath(QDir::currentPath()))
        return info.fileName();
    const QString full = QDir::cleanPath(info.absoluteFilePath());
    if (full.size() <= kMaxLength)
        return full;
    // The first folder and as many of the last ones as fit, the rest as "...".
    QStringList parts = full.split('/'); // "", first folder, ..., file name
    // "/home/user/projects/levels/castle.kld" has 37 characters. The head is "/home/...", and
    // folders leave the front of the tail until "levels/castle.kld" remains, giving
    // "/home/.../levels/castle.kld" with 27. The loop always keeps the file name.
    if (parts.size() > 3) {
        const QString head = "/" + parts[1] + "/...";
        QStringList tail = parts.mid(2);
        while (tail.size() > 1 && head.size() + 1 + tail.join('/').size() > kMaxLength)
            tail.removeFirst();
        const QString shortened = head + "/" + tail.join('/');
        if (shortened.size() <= kMaxLength)
            return shortened;
    }
    // Used when the path has too few folders to shorten or the file name is too long by itself.
    // The result may then exceed kMaxLength.
    return ".../" + info.fileName();
}

void CMainFrame::RefreshRecentMenu() {
    // The actions are reused: those past the end of the list are hidden. The doubled "&" shows as
    // a plain one, so "a&b.kld" in first place becomes "&1 a&&b.kld", with 1 as its only shortcut
    // key.
    for (int i = 0; i < recentActions_.size(); ++i) {
        QAction* a = recentActions_[i];
        a->setVisible(i < recent_.size());
        if (i < recent_.size())
            a->setText(
                QString("&%1 %2").arg(i + 1).arg(RecentFileDisplayName(recent_[i]).replace("&", "&&")));
    }
    if (recentSeparator_)
        recentSeparator_->setVisible(!recent_.isEmpty());
}

} // namespace keldo
