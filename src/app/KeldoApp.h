// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "platform/Prompts.h"

#include <QObject>
#include <QStringList>
#include <functional>
#include <memory>

namespace keldo {

class CMainFrame;
class Prompts;
class QtInputState;

// The editor's start-up: the command line, the main frame, the first levels (the files named on
// the command line, else a new one), and the splash window offered every input first.
class CKELDOApp : public QObject {
    Q_OBJECT
public:
    CKELDOApp();
    ~CKELDOApp() override;

    // Arguments after the program name: level (or .map) files, and --no-splash. A file that
    // cannot be opened is reported; answers false when start-up fails.
    bool InitInstance(const QStringList& arguments);
    CMainFrame* mainFrame() const { return frame_.get(); }
    // What the main frame will ask the user through (tests script it); Qt's dialogs otherwise.
    void SetPrompts(std::unique_ptr<Prompts> prompts) { prompts_ = std::move(prompts); }
    // Where the recovery files go (tests move them); the user's data folder otherwise.
    void SetRecoveryFolder(const QString& root) { recoveryFolder_ = root; }
    // The recovery question's answers (tests script them); a message box otherwise.
    void SetRecoveryQuestion(std::function<int(const QString&)> ask) { askRecover_ = std::move(ask); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::unique_ptr<QtInputState> input_;
    std::unique_ptr<Prompts> prompts_;
    std::unique_ptr<CMainFrame> frame_;
    QString recoveryFolder_;
    std::function<int(const QString&)> askRecover_;
};

} // namespace keldo
