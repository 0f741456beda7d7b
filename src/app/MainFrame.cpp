// SPDX-License-Identifier: GPL-2.0-or-later
// The main frame: the window of every level's views, its menus, tool bars and texture browsers.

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
#include <QComboBox>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QSettings>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <utility>

namespace keldo {

using namespace cmd;
using namespace mainframe;

namespace {

// Holds the windows of all open levels in one MDI area and sends menus, tool bars and the group
// bar to whichever level is active. A window belongs to a level through the property named here:
// activeLevel, framesOf and viewsOf read it, so each window made for a level must set it. Levels
// are children of the frame and live as long as they have a window; when the last one is
// destroyed, LevelWindowClosed deletes the level. Actions are shared, one for each command id, and
// a timer keeps their states up to date.
constexpr const char* kLevelProperty = "keldoLevel";

// Used both when a browser opens and when its level is renamed, so the two titles agree.
QString TextureBrowserTitle(const CLevel* level) {
    return "-Texture Browser- " + level->Title();
}

} // namespace

// The order of building matters. Menus come before tool bars because the first MakeAction call for
// an id fixes its text and prompt, and the buttons then share the menu's action. The status bar
// comes before any level opens, since CreateLevelWindow connects views to its panes.
CMainFrame::CMainFrame(QWidget* parent)
    : QMainWindow(parent), mdi_(new QMdiArea(this)), prompts_(std::make_unique<QtPrompts>(this)),
      recovery_(std::make_unique<RecoveryStore>(RecoveryStore::DefaultRoot())) {
    setWindowTitle("KELDO");
    setObjectName("mainFrame");
    setWindowIcon(ApplicationIcon());
    manualPath_ = QString::fromStdString(FindManual(ProgramDir()));
    setCentralWidget(mdi_);
    setAcceptDrops(true);
    mdi_->setBackground(QColor(96, 96, 96));
    // Cut to the number of entries the File menu has room for, in case the stored list is longer.
    recent_ = QSettings().value(kRecentKey).toStringList().mid(0, kMaxRecentFiles);
    // The flying speed chosen last, if it is one the menu offers.
    if (const double speed = QSettings().value(kCameraSpeedKey, 1.0).toDouble();
        CameraSpeedOf(kCameraSpeedSlow) == speed || CameraSpeedOf(kCameraSpeedFast) == speed)
        Globals().cameraSpeed = speed;

    BuildMenus();
    BuildToolBars();
    BuildStatusBar();
    build_ = new CBuildCommands(*this);
    faces_ = new CFaceCommands(*this);
    // Autosave asks for the levels through a callback instead of keeping a list, so levels opened
    // or closed later are taken into account without being registered. Its messages stay in the
    // status bar for 15 seconds.
    autosave_ = new CAutosave(
        *recovery_, [this] { return findChildren<CLevel*>(); },
        [this](const QString& message) { statusBar()->showMessage(message, 15000); }, this);
    autosave_->SetMinutes(Globals().autosaveMinutes);
    connect(mdi_, &QMdiArea::subWindowActivated, this, &CMainFrame::OnSubWindowActivated);

    // The menu and button states follow the level as it changes, as an idle update would.
    auto* idle = new QTimer(this);
    connect(idle, &QTimer::timeout, this, &CMainFrame::UpdateCommandStates);
    // Four times a second; opening a menu also refreshes the states at once, so a menu does not
    // show old ones.
    idle->start(250);

    resize(1280, 900);
    UpdateCommandStates();
}

CMainFrame::~CMainFrame() {
    // The views refer to their levels: the windows go first.
    for (QMdiSubWindow* w : mdi_->findChildren<QMdiSubWindow*>()) {
        // Cuts the destroyed and title connections first; otherwise each deletion would call
        // LevelWindowClosed or RefreshWindowList on a frame that is itself being taken down.
        disconnect(w, nullptr, this, nullptr);
        delete w;
    }
}

// Null brings back Qt's own dialogs. The assignment destroys the old prompts while the documents
// still point to them, so every open level is given the new ones straight away.
void CMainFrame::SetPrompts(std::unique_ptr<Prompts> prompts) {
    prompts_ = prompts ? std::move(prompts) : std::make_unique<QtPrompts>(this);
    for (CLevel* level : findChildren<CLevel*>())
        level->doc().SetPrompts(prompts_.get());
}

void CMainFrame::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    // Static, so the splash shows once in a run, however often the frame is hidden and shown.
    static bool shown = false;
    if (!shown) {
        shown = true;
        CSplashWindow::ShowSplash(this);
    }
    // Levels opened before the frame showed get their saved places once the area has its size.
    if (!pendingPlacement_.isEmpty())
        QTimer::singleShot(0, this, [this] {
            // Taking the list out and leaving it empty means that a second show event before this
            // runs places nothing twice. The pointers are guarded because a level can close while
            // it waits.
            const QList<QPointer<CLevel>> pending = std::exchange(pendingPlacement_, {});
            for (const QPointer<CLevel>& level : pending) {
                if (!level)
                    continue;
                if (level->doc().layout && !level->doc().layout->views.empty())
                    PlaceSavedFrames(level, *level->doc().layout);
                else
                    TileFrames(framesOf(level), LineUpIcons()); // the four views, tiled again
            }
        });
}

// Gives the one action for an id; later calls get the existing action and their text and prompt
// are ignored. The prompt holds the status tip and the tool tip, parted by a line break: "Opens a
// level\nOpen" gives "Opens a level" in the status bar and "Open" as the tip.
QAction* CMainFrame::MakeAction(int id, const QString& text, const QString& prompt) {
    if (QAction* existing = actions_.value(id))
        return existing;
    auto* a = new QAction(text, this);
    a->setObjectName(QString("action%1").arg(id));
    a->setData(id);
    const QStringList parts = prompt.split('\n');
    a->setStatusTip(parts.value(0));
    // With no second part, or a blank one, the tip is the menu text without its mnemonic mark, so
    // "&Open" shows as "Open".
    a->setToolTip(parts.value(1, text).trimmed().isEmpty() ? QString(text).remove('&')
                                                           : parts.value(1).trimmed());
    a->setIcon(ToolIcon(id));
    a->setIconVisibleInMenu(false);
    a->setShortcutContext(Qt::WindowShortcut);
    addAction(a); // keys work whatever menu is shown
    connect(a, &QAction::triggered, this, [this, id] { OnCommand(id); });
    actions_.insert(id, a);
    return a;
}

// Goes through the table twice. The first pass notes which top-level menus have an item that works
// without a level; this has to be known before menuFor creates a menu, as that is when the menu is
// put in levelMenus_ or not.
void CMainFrame::BuildMenus() {
    QHash<QString, QMenu*> menus;
    QHash<QString, bool> usedWithoutLevel;
    for (const MenuItem& item : MenuItems())
        if (item.withoutLevel)
            usedWithoutLevel[QString(item.menu).section('/', 0, 0)] = true;

    // Finds the menu for a path, creating the parts that do not exist yet: "&Brush/&Align" makes
    // "&Brush" on the menu bar and "&Align" inside it. Menus are kept by their whole path, so
    // submenus with the same name under different parents stay separate.
    auto menuFor = [&](const QString& path) {
        QString sofar;
        QMenu* parentMenu = nullptr;
        for (const QString& part : path.split('/')) {
            sofar = sofar.isEmpty() ? part : sofar + "/" + part;
            QMenu* m = menus.value(sofar);
            if (!m) {
                m = parentMenu ? parentMenu->addMenu(part) : menuBar()->addMenu(part);
                m->setObjectName("menu" + QString(sofar).remove('&').remove(' '));
                menus.insert(sofar, m);
                if (!parentMenu && !usedWithoutLevel.value(sofar))
                    levelMenus_ << m;
                connect(m, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommandStates);
            }
            parentMenu = m;
        }
        return parentMenu;
    };

    for (const MenuItem& item : MenuItems()) {
        QMenu* menu = menuFor(item.menu);
        // One table entry stands for the whole recent list: it becomes kMaxRecentFiles actions
        // with ids counting up from kFileMru1, so those ids must not be used for anything else.
        if (item.id == kFileMru1) {
            for (int i = 0; i < kMaxRecentFiles; ++i) {
                QAction* a = MakeAction(kFileMru1 + i, "", item.prompt);
                menu->addAction(a);
                recentActions_ << a;
            }
            recentSeparator_ = menu->addSeparator();
            continue;
        }
        // An id of 0 marks a separator, here and in the tool bar tables.
        if (item.id == 0) {
            QAction* sep = menu->addSeparator();
            if (!item.withoutLevel)
                levelActions_ << sep;
            continue;
        }
        QAction* a = MakeAction(item.id, item.text, item.prompt);
        if (*item.shortcut)
            a->setShortcut(QKeySequence(item.shortcut));
        menu->addAction(a);
        if (!item.withoutLevel)
            levelActions_ << a;
    }
    for (const Accelerator& acc : Accelerators()) {
        // For a command already in a menu this returns the menu's action, so the empty texts do no
        // harm. For one in no menu it makes an action that works by key alone, because MakeAction
        // adds it to the frame.
        QAction* a = MakeAction(acc.id, "", "");
        // setShortcuts replaces the whole list, so the keys already set are read first. The menu's
        // own shortcut stays at the front, which is the one Qt shows beside the item.
        QList<QKeySequence> keys = a->shortcuts();
        keys << QKeySequence(acc.keys);
        a->setShortcuts(keys);
    }
    RefreshRecentMenu();

    // Looked up by the exact text in the table, mnemonic mark included. If no menu has that name,
    // windowMenu_ is null and RefreshWindowList does nothing.
    windowMenu_ = menus.value("&Window");
    if (windowMenu_) {
        windowListSeparator_ = windowMenu_->addSeparator();
        windowListSeparator_->setVisible(false);
        connect(windowMenu_, &QMenu::aboutToShow, this, &CMainFrame::RefreshWindowList);
    }
}

void CMainFrame::ActivateFrame(QMdiSubWindow* frame) {
    if (frame->isMinimized())
        frame->showNormal();
    mdi_->setActiveSubWindow(frame);
    RefreshWindowList();
}

// Rebuilds the list at the end of the Window menu from scratch. It runs when the menu opens and
// when a window is activated, renamed or closed, so the entries are never updated one at a time.
void CMainFrame::RefreshWindowList() {
    if (!windowMenu_)
        return;
    for (QAction* a : windowList_) {
        windowMenu_->removeAction(a);
        // Deleted later, not now: choosing a window calls ActivateFrame, which comes back here
        // while that very action is still sending its signal.
        a->deleteLater();
    }
    windowList_.clear();
    QMdiSubWindow* active = mdi_->activeSubWindow();
    const QList<QMdiSubWindow*> windows = mdi_->subWindowList(QMdiArea::CreationOrder);
    // checked also decides whether the item can be checked at all. Window entries pass true and
    // get their real mark afterwards; "More Windows" passes false and has none.
    auto add = [this](const QString& text, bool checked, auto&& choose) {
        auto* a = new QAction(text, windowMenu_);
        a->setObjectName(QString("windowListItem%1").arg(windowList_.size() + 1));
        a->setCheckable(checked);
        a->setChecked(checked);
        connect(a, &QAction::triggered, this, choose);
        windowMenu_->addAction(a);
        windowList_ << a;
        return a;
    };
    // Nine windows by number; the others through a list of them all.
    for (int i = 0; i < std::min<int>(9, windows.size()); ++i) {
        QMdiSubWindow* w = windows[i];
        // The first entry reads "&1 TITLE", so the digit is its menu key. The title is filled in
        // last, so a percent sign in it is not taken for a placeholder. The guarded pointer covers
        // a window that closes before its entry is chosen.
        QAction* a = add(QString("&%1 %2").arg(i + 1).arg(w->windowTitle()), true,
                         [this, frame = QPointer<QMdiSubWindow>(w)] {
                             if (frame)
                                 ActivateFrame(frame);
                         });
        a->setChecked(w == active);
        a->setStatusTip("Activate this window");
    }
    if (windows.size() > 9) {
        QAction* more = add("&More Windows...", false, [this] {
            // Read again when the item is chosen, since windows may have come or gone after the
            // menu was built. With 12 windows the menu numbers nine and this list offers all 12,
            // in the same creation order, so the chosen row is an index into it.
            const QList<QMdiSubWindow*> all = mdi_->subWindowList(QMdiArea::CreationOrder);
            QStringList titles;
            for (QMdiSubWindow* w : all)
                titles << w->windowTitle();
            const int current = static_cast<int>(all.indexOf(mdi_->activeSubWindow()));
            const int chosen =
                chooseWindow_ ? chooseWindow_(titles, current) : ChooseWindowFromList(titles, current);
            if (chosen >= 0 && chosen < all.size())
                ActivateFrame(all[chosen]);
        });
        more->setStatusTip("Choose from all open windows");
    }
    if (windowListSeparator_)
        windowListSeparator_->setVisible(!windowList_.isEmpty());
}

// Answers the chosen row, or -1 when the dialog is cancelled, which the caller's range test turns
// into no change. With no active window current is -1 and the first row is selected instead.
int CMainFrame::ChooseWindowFromList(const QStringList& titles, int current) {
    QDialog dialog(this);
    dialog.setWindowTitle("Select Window");
    auto* list = new QListWidget(&dialog);
    list->addItems(titles);
    list->setCurrentRow(std::max(0, current));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    connect(list, &QListWidget::itemDoubleClicked, &dialog, &QDialog::accept);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel("&Select Window:", &dialog));
    layout->addWidget(list);
    layout->addWidget(buttons);
    return dialog.exec() == QDialog::Accepted ? list->currentRow() : -1;
}

// A view is given the level's name and makes its own window title from it; a texture browser's
// title is set on its window directly.
void CMainFrame::RefreshLevelTitles(CLevel* level) {
    for (QMdiSubWindow* w : framesOf(level)) {
        if (auto* view = qobject_cast<CKELDOView*>(w->widget()))
            view->SetLevelName(level->Title());
        else
            w->setWindowTitle(TextureBrowserTitle(level));
    }
}

void CMainFrame::WatchFrame(QMdiSubWindow* frame) {
    connect(frame, &QWidget::windowTitleChanged, this, &CMainFrame::RefreshWindowList);
}

void CMainFrame::BuildToolBars() {
    toolBar_ = addToolBar("Toolbar");
    toolBar_->setObjectName("toolBar");
    toolBar_->setIconSize(QSize(16, 15));
    for (const ToolButton& b : MainToolBarButtons()) {
        // The tip goes after the line break, so a button whose command has no menu item gets a
        // tool tip but no status tip.
        if (b.id == 0)
            toolBar_->addSeparator();
        else
            toolBar_->addAction(MakeAction(b.id, b.tip, QString("\n") + b.tip));
    }

    // The group bar docks on a row of its own under the main tool bar.
    addToolBarBreak();
    groupBar_ = addToolBar("Group Bar");
    groupBar_->setObjectName("groupBar");
    groupBar_->setIconSize(QSize(16, 15));
    groupCombo_ = new QComboBox(groupBar_);
    groupCombo_->setObjectName("groupCombo");
    groupCombo_->setProperty("controlId", kGroupComboId);
    groupCombo_->setEditable(false);
    groupCombo_->setFixedWidth(130);
    groupCombo_->setMaxVisibleItems(12);
    QFont font("Sans Serif");
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(12);
    font.setWeight(QFont::Bold);
    groupCombo_->setFont(font);
    groupBar_->addWidget(groupCombo_);
    auto* gap = new QWidget(groupBar_);
    gap->setFixedWidth(12);
    groupBar_->addWidget(gap);
    // Qt sends activated only for a choice made by the user, so FillGroupCombo can clear and
    // refill the box without changing the level's group.
    connect(groupCombo_, &QComboBox::activated, this, &CMainFrame::OnGroupSelected);
    for (const ToolButton& b : GroupBarButtons()) {
        if (b.id == 0)
            groupBar_->addSeparator();
        else
            groupBar_->addAction(MakeAction(b.id, b.tip, QString("\n") + b.tip));
    }
}

// Null for a null window and for one without the property, so callers need not test first.
CLevel* CMainFrame::levelOf(QMdiSubWindow* window) const {
    return window ? qobject_cast<CLevel*>(window->property(kLevelProperty).value<QObject*>()) : nullptr;
}

CLevel* CMainFrame::activeLevel() const {
    return levelOf(mdi_->activeSubWindow());
}

// Null also when the active window is a texture browser, even though activeLevel then still
// answers its level.
CKELDOView* CMainFrame::activeView() const {
    QMdiSubWindow* w = mdi_->activeSubWindow();
    return w ? qobject_cast<CKELDOView*>(w->widget()) : nullptr;
}

QList<QMdiSubWindow*> CMainFrame::framesOf(const CLevel* level) const {
    QList<QMdiSubWindow*> frames;
    // The area lists its windows in creation order.
    for (QMdiSubWindow* w : mdi_->subWindowList(QMdiArea::CreationOrder))
        if (levelOf(w) == level)
            frames << w;
    return frames;
}

QList<CKELDOView*> CMainFrame::viewsOf(const CLevel* level) const {
    QList<CKELDOView*> views;
    for (QMdiSubWindow* w : framesOf(level))
        if (auto* v = qobject_cast<CKELDOView*>(w->widget()))
            views << v;
    return views;
}

// Opens one more view window on a level, which may have several. The window carries the level
// property before it joins the area, so framesOf and activeLevel know whose it is from the first
// activation on.
CKELDOView* CMainFrame::CreateLevelWindow(CLevel* level) {
    auto* frame = new CChildFrame;
    frame->setProperty(kLevelProperty, QVariant::fromValue<QObject*>(level));
    auto* view = new CKELDOView(level->doc(), frame);
    view->SetLevelViews([this, level] { return viewsOf(level); });
    view->SetLevelName(level->Title());
    connect(view, &CKELDOView::cursorStatusChanged, cursorPane_, &QLabel::setText);
    connect(view, &CKELDOView::geometryStatusChanged, geometryPane_, &QLabel::setText);
    connect(view, &CKELDOView::faceAlignmentRequested, this, [this] { faces_->OpenDialog(); });
    frame->setWidget(view);
    frame->setWindowIcon(ToolIcon(kModeCamera));
    // Only the last window of a level asks whether it may close. Texture browsers count too:
    // closing the last view while a browser is open asks nothing and the level stays.
    frame->SetCloseGuard([this, level] { return framesOf(level).size() > 1 || CanCloseLevel(level); });
    connect(frame, &QObject::destroyed, this, [this, level] { LevelWindowClosed(level); });
    WatchFrame(frame);
    // Noted before the new frame is added, because showing that frame can change which window is
    // active.
    QMdiSubWindow* previous = mdi_->activeSubWindow();
    mdi_->addSubWindow(frame);
    // A useful first size: most of the area, as the window system would give a new child.
    // Before the frame is first shown its area has no size yet: take the frame's less the bars.
    const QSize area = mdi_->isVisible() ? mdi_->viewport()->size() : size() - QSize(0, 120);
    // Two thirds of the area, but at least 480 by 360. At the starting size of 1280 by 900, not
    // yet shown, the area counts as 1280 by 780 and the window becomes 853 by 520.
    frame->resize(std::max(480, area.width() * 2 / 3), std::max(360, area.height() * 2 / 3));
    frame->show();
    KeepInsideArea(frame, previous);
    view->OnInitialUpdate();
    view->setFocus();
    return view;
}

// Called from the frame's destroyed signal, in the middle of its destruction, so the work waits
// for the event loop and the area's list is read once the window is really gone.
void CMainFrame::LevelWindowClosed(CLevel* level) {
    // Closing the last window of a level closes the level. Several windows closing together
    // each get here: the first to find none left deletes the level, the others see it gone.
    QTimer::singleShot(0, this, [this, level = QPointer<CLevel>(level)] {
        if (level && framesOf(level).isEmpty()) {
            autosave_->Forget(level); // a clean close: nothing to recover
            delete level.data();
        }
        RefreshWindowList();
        UpdateFrameTitle();
        FillGroupCombo();
        UpdateCommandStates();
    });
}

void CMainFrame::FillGroupCombo() {
    groupCombo_->clear();
    CLevel* level = activeLevel();
    if (!level)
        return;
    // Each row keeps its group's index as data, with -1 for no group. The extra first row shifts
    // the others by one, so group 2 is at row 3. It stays selected if the level's current group
    // matches none of the names.
    groupCombo_->addItem("No Group", -1);
    groupCombo_->setCurrentIndex(0);
    const std::vector<std::string> names = level->GroupNames();
    for (int i = 0; i < static_cast<int>(names.size()); ++i) {
        groupCombo_->addItem(QString::fromStdString(names[static_cast<size_t>(i)]), i);
        if (i == level->CurrentGroup())
            groupCombo_->setCurrentIndex(groupCombo_->count() - 1);
    }
}

void CMainFrame::OnGroupSelected(int index) {
    CLevel* level = activeLevel();
    if (!level || index < 0)
        return;
    // The group comes from the row's data, not its position, because of that shift.
    level->SetCurrentGroup(groupCombo_->itemData(index).toInt());
}

// window is null when no window is active any more. The group box is then emptied and the title
// goes back to plain "KELDO", while the grid pane keeps its last text.
void CMainFrame::OnSubWindowActivated(QMdiSubWindow* window) {
    if (auto* view = window ? qobject_cast<CKELDOView*>(window->widget()) : nullptr)
        view->OnActivateView();
    if (CLevel* level = levelOf(window))
        SetGridPaneText(level->GridSize(), level->SnapToGrid());
    FillGroupCombo();
    RefreshWindowList();
    UpdateFrameTitle();
    UpdateCommandStates();
}

void CMainFrame::UpdateFrameTitle() {
    const CLevel* level = activeLevel();
    setWindowTitle(level ? "KELDO - " + level->Title() : QString("KELDO"));
}

void CMainFrame::OpenTextureBrowser() {
    CLevel* level = activeLevel();
    if (!level) {
        prompts_->MessageBox("Failed to execute the requested command.");
        return;
    }
    auto* frame = new CChildFrame;
    frame->setProperty(kLevelProperty, QVariant::fromValue<QObject*>(level));
    // The callbacks hold the level as a plain pointer. That works because a level is deleted only
    // after its last window is gone, and this browser's frame is one of them.
    auto* browser = new CTextureBrowser(
        level->textures(), [level](const std::string& name) { level->SetCurrentBrushTexture(name); },
        [level] {
            // The first picked face decides which texture counts as current; the brush's own
            // texture is used only when no face gives one.
            const auto face = level->doc().FirstPickedTexture();
            return face ? face->name.str() : level->CurrentBrushTexture();
        },
        [level] { return level->doc().UsedTextureNames(); }, frame);
    frame->setWidget(browser);
    frame->setWindowTitle(TextureBrowserTitle(level));
    frame->setWindowIcon(ToolIcon(kCube));
    frame->SetCloseGuard([this, level] { return framesOf(level).size() > 1 || CanCloseLevel(level); });
    connect(frame, &QObject::destroyed, this, [this, level] { LevelWindowClosed(level); });
    WatchFrame(frame);
    mdi_->addSubWindow(frame);
    const QSize area = mdi_->viewport()->size();
    // Up to 560 by 420, less in a smaller area, but never under 200 by 150: an area 500 wide gives
    // 500, one 100 wide gives 200.
    frame->resize(std::min(560, std::max(200, area.width())), std::min(420, std::max(150, area.height())));
    frame->show();
    // Kept inside the area, where the whole browser can be seen.
    frame->move(std::max(0, std::min(frame->x(), area.width() - frame->width())),
                std::max(0, std::min(frame->y(), area.height() - frame->height())));
}

void CMainFrame::ShowAbout() {
    QMessageBox box(this);
    box.setWindowTitle("About KELDO");
    box.setIconPixmap(
        QPixmap::fromImage(CSplashWindow::Picture().scaledToWidth(160, Qt::SmoothTransformation)));
    box.setText(QString("<b>KELDO</b> Version %1").arg(KELDO_VERSION));
    box.setInformativeText("A level editor for Quake.\nCopyright (C) the KELDO developers.\n"
                           "Free software under the GNU General Public License, version 2 or later.");
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
}

void CMainFrame::ShowManual() {
    // The path was looked up once, when the frame was made, so a manual installed while the editor
    // runs is found at the next start.
    if (manualPath_.isEmpty()) {
        prompts_->MessageBox("No help file is installed.");
        return;
    }
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(manualPath_)))
        prompts_->MessageBox("Cannot show the manual " + manualPath_.toStdString() +
                             ": no web browser is set up to open it.");
}

} // namespace keldo
