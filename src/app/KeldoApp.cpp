// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/KeldoApp.h"

#include "app/EditorSettings.h"
#include "app/MainFrame.h"
#include "app/QtInputState.h"
#include "app/SplashWindow.h"
#include "platform/Prompts.h"
#include "settings/GlobalSettings.h"

#include <QApplication>
#include <QSettings>

namespace keldo {

CKELDOApp::CKELDOApp() : input_(std::make_unique<QtInputState>()) {
    // The core asks for Shift at the end of a drag through the process-wide input state.
    SetCurrentInput(input_.get());
    qApp->installEventFilter(this);
}

CKELDOApp::~CKELDOApp() {
    qApp->removeEventFilter(this);
    frame_.reset();
    SetCurrentInput(nullptr);
}

bool CKELDOApp::InitInstance(const QStringList& arguments) {
    QStringList files;
    bool splash = true;
    for (const QString& a : arguments) {
        if (a == "--no-splash")
            splash = false;
        else
            files << a;
    }
    CSplashWindow::EnableSplash(splash);
    {
        QSettings store;
        LoadEditorSettings(Globals(), store);
    }
    frame_ = std::make_unique<CMainFrame>();
    if (!recoveryFolder_.isEmpty())
        frame_->SetRecoveryFolder(recoveryFolder_);
    if (askRecover_)
        frame_->SetRecoveryQuestion(askRecover_);
    if (prompts_)
        frame_->SetPrompts(std::move(prompts_));
    frame_->show();
    frame_->repaint();
    // What an editor that crashed left behind comes first: a recovered copy of a file named on
    // the command line is then the level that file opens (the copy is newer). A file that
    // cannot be opened is reported and the others go on; with none open, the editor starts on
    // a new level.
    bool opened = frame_->OfferRecovery() > 0;
    for (const QString& file : files)
        opened = frame_->OpenLevel(file) != nullptr || opened;
    if (!opened)
        frame_->NewLevel();
    return true;
}

bool CKELDOApp::eventFilter(QObject* watched, QEvent* event) {
    if (CSplashWindow::HideOnInput(event))
        return true;
    return QObject::eventFilter(watched, event);
}

} // namespace keldo
