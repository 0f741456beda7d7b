// SPDX-License-Identifier: GPL-2.0-or-later
// The main frame's side of recovery: the offer at start-up of what a crashed editor left.

#include "app/Autosave.h"
#include "app/Level.h"
#include "app/MainFrame.h"
#include "app/RecoveryStore.h"
#include "app/SplashWindow.h"
#include "document/Document.h"
#include "platform/Files.h"
#include "platform/Prompts.h"

#include <QDate>
#include <QMessageBox>

namespace keldo {

void CMainFrame::SetRecoveryFolder(const QString& root) {
    for (CLevel* level : findChildren<CLevel*>())
        autosave_->Forget(level);
    recovery_->SetRoot(root);
}

int CMainFrame::OfferRecovery() {
    int recovered = 0;
    const std::vector<RecoveryStore::Orphan> orphans = recovery_->FindOrphans();
    if (!orphans.empty())
        CSplashWindow::HideSplash(); // the question comes first
    for (const RecoveryStore::Orphan& orphan : orphans) {
        const QString when = orphan.written.date() == QDate::currentDate()
                                 ? orphan.written.toString("HH:mm")
                                 : orphan.written.toString("yyyy-MM-dd HH:mm");
        const QString question = QString("Recover %1 from %2?").arg(orphan.title, when);
        const int answer =
            askRecover_ ? askRecover_(question)
                        : QMessageBox::question(this, "KELDO", question,
                                                QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        if (answer == QMessageBox::No) {
            recovery_->Discard(orphan);
            continue;
        }
        if (answer != QMessageBox::Yes)
            continue; // kept for the next start
        std::string error;
        std::unique_ptr<CKELDODoc> doc;
        if (auto text = ReadWholeFile(orphan.file.toStdString(), &error)) {
            try {
                doc = CKELDODoc::OpenText(std::move(*text), orphan.originalPath.toStdString());
            } catch (const std::exception& e) {
                error = e.what();
            }
        }
        if (!doc) {
            // Kept: a later editor may read what this one cannot.
            prompts_->MessageBox("Cannot recover " + orphan.title.toStdString() + ": " + error);
            continue;
        }
        // Opened from the recovered copy, so the level's own file is older: unsaved.
        doc->SetModifiedFlag();
        doc->history.ForgetSavedState();
        CLevel* level = AddLevel(std::move(doc));
        ++recovered;
        // Kept again at once under this editor, so that a second crash still finds it.
        if (autosave_->Write(level))
            recovery_->Discard(orphan);
    }
    recovery_->ReleaseOrphans();
    UpdateFrameTitle();
    UpdateCommandStates();
    return recovered;
}

} // namespace keldo
