// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/Autosave.h"

#include "app/Level.h"
#include "app/RecoveryStore.h"
#include "document/Document.h"
#include "platform/ExceptionText.h"
#include "platform/LongCommand.h"

namespace keldo {

CAutosave::CAutosave(RecoveryStore& store, Levels levels, Report report, QObject* parent)
    : QObject(parent), store_(store), levels_(std::move(levels)), report_(std::move(report)) {
    connect(&timer_, &QTimer::timeout, this, &CAutosave::WriteAll);
}

void CAutosave::SetMinutes(int minutes) {
    SetInterval(std::chrono::minutes(std::max(minutes, 0)));
}

void CAutosave::SetInterval(std::chrono::milliseconds interval) {
    if (interval.count() <= 0) {
        timer_.stop();
        return;
    }
    timer_.start(interval);
}

void CAutosave::WriteAll() {
    // A rebuild serving the window is half way through its level: try again shortly.
    if (LongCommandRunning()) {
        QTimer::singleShot(kRetryAfterLongCommand, this, &CAutosave::WriteAll);
        return;
    }
    for (CLevel* level : levels_()) {
        if (!level->IsModified()) {
            // Saved (or back at the saved state): the level's own file holds it.
            store_.Remove(level);
            writtenAt_.remove(level);
            continue;
        }
        const auto at = writtenAt_.find(level);
        if (at != writtenAt_.end() && *at == level->doc().ChangeCount() && store_.Has(level))
            continue;
        Write(level);
    }
}

bool CAutosave::Write(CLevel* level) {
    std::string error;
    bool ok = false;
    try {
        ok = store_.Write(level, level->Title(), level->path(), level->doc().SaveText(), &error);
    } catch (...) {
        // Memory running out while the text is made is one more failure to write.
        error = CurrentExceptionText();
    }
    if (!ok) {
        if (!failing_ && report_)
            report_(QString("Autosave failed: %1").arg(QString::fromStdString(error)));
        failing_ = true;
        return false;
    }
    failing_ = false;
    writtenAt_.insert(level, level->doc().ChangeCount());
    emit written(store_.FileOf(level));
    return true;
}

void CAutosave::Forget(CLevel* level) {
    store_.Remove(level);
    writtenAt_.remove(level);
}

} // namespace keldo
