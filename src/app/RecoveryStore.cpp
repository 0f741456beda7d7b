// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/RecoveryStore.h"

#include "platform/Files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>
#include <algorithm>

namespace keldo {

namespace {

// Keeps copies of unsaved levels on disk and finds those that dead editors left. Write makes a
// locked session folder on first use and remembers one file for each level; Remove drops it again.
// FindOrphans takes the lock of each folder it can, lists the levels inside and holds the locks
// while the caller decides. Discard then deletes single levels, and ReleaseOrphans must follow to
// unlock the folders and clear the emptied ones.
constexpr const char* kLockName = "session.lock";
// Beside each recovery file: the level's title and the path of its own file, one a line.
constexpr const char* kInfoSuffix = ".info";

// The lock of a session folder. Only a dead owner makes it stale, never its age: an editor
// may run for days.
std::unique_ptr<QLockFile> SessionLock(const QString& folder) {
    auto lock = std::make_unique<QLockFile>(folder + "/" + kLockName);
    lock->setStaleLockTime(0);
    return lock;
}

// A file name for a title: the characters a file name cannot hold become "_", and it ends
// in ".kld" like every level file.
QString FileNameFor(const QString& title) {
    QString name = title.isEmpty() ? QStringLiteral("Untitled") : title;
    name.replace('/', '_').replace(QChar(0), '_');
    // FindOrphans does not list hidden files, so a name starting with a dot would never be
    // offered: ".kld" becomes "_.kld".
    if (name.startsWith('.'))
        name.prepend('_');
    if (!name.endsWith(".kld", Qt::CaseInsensitive))
        name += ".kld";
    return name;
}

} // namespace

QString RecoveryStore::DefaultRoot() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/" +
           QCoreApplication::applicationName() + "/recovery";
}

RecoveryStore::RecoveryStore(QString root) : root_(std::move(root)) {}

RecoveryStore::~RecoveryStore() {
    // Orphans that were not discarded stay on disk; only this editor's own folder is deleted.
    SetRoot({});
}

void RecoveryStore::SetRoot(QString root) {
    ReleaseOrphans();
    if (!session_.isEmpty()) {
        // The lock file lies inside the folder, so it is let go before the folder is deleted.
        lock_.reset(); // unlocks
        QDir(session_).removeRecursively();
        session_.clear();
    }
    // The remembered paths lay in the deleted folder. With the lock gone too, the next Write makes
    // a new session under the new root.
    files_.clear();
    root_ = std::move(root);
}

bool RecoveryStore::EnsureSession(std::string* error) {
    if (lock_)
        return true;
    // The process number alone can come round again after a crash; the time in milliseconds keeps
    // the folder names apart.
    const QString name =
        QString("%1-%2").arg(QCoreApplication::applicationPid()).arg(QDateTime::currentMSecsSinceEpoch());
    const QString folder = root_ + "/" + name;
    auto lock = SessionLock(folder);
    // The folder must exist before the lock file can be made in it. A wait of 0 makes tryLock
    // answer at once.
    if (!QDir().mkpath(folder) || !lock->tryLock(0)) {
        if (error)
            *error = "cannot make the recovery folder " + folder.toStdString();
        return false;
    }
    session_ = folder;
    lock_ = std::move(lock);
    return true;
}

QString RecoveryStore::NameFor(const QString& title) const {
    const QString base = FileNameFor(title);
    QString name = base;
    for (int n = 2; std::find(files_.begin(), files_.end(), session_ + "/" + name) != files_.end(); ++n)
        name = base.chopped(4) + QString(" (%1).kld").arg(n);
    return session_ + "/" + name;
}

bool RecoveryStore::Write(const CLevel* level, const QString& title, const std::string& originalPath,
                          const std::string& text, std::string* error) {
    if (!EnsureSession(error))
        return false;
    // A level keeps its first file name even when its title changes later; the new title goes into
    // the info file.
    QString file = files_.value(level);
    if (file.isEmpty())
        file = NameFor(title);
    const std::string info = title.toStdString() + "\n" + originalPath + "\n";
    // The info goes first, so a new level file never stands without its title and path. If that
    // write fails, the level file is not touched.
    if (!WriteFileAtomically((file + kInfoSuffix).toStdString(), info, error) ||
        !WriteFileAtomically(file.toStdString(), text, error))
        return false;
    files_.insert(level, file);
    return true;
}

void RecoveryStore::Remove(const CLevel* level) {
    const QString file = files_.take(level);
    if (file.isEmpty())
        return;
    QFile::remove(file);
    QFile::remove(file + kInfoSuffix);
}

std::vector<RecoveryStore::Orphan> RecoveryStore::FindOrphans() {
    std::vector<Orphan> orphans;
    QDir root(root_);
    const QFileInfoList folders =
        root.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Time | QDir::Reversed);
    for (const QFileInfo& folder : folders) {
        const QString path = folder.absoluteFilePath();
        if (path == QFileInfo(session_).absoluteFilePath())
            continue;
        auto lock = SessionLock(path);
        // A lock that is held means a live editor; taking it here also keeps other editors from
        // offering the same levels.
        if (!lock->tryLock(0))
            continue; // its editor is running
        const QFileInfoList levels =
            QDir(path).entryInfoList({"*.kld"}, QDir::Files, QDir::Time | QDir::Reversed);
        for (const QFileInfo& level : levels) {
            Orphan o;
            o.file = level.absoluteFilePath();
            // The file name serves as title when the info file is missing or its first line is
            // empty.
            o.title = level.fileName();
            o.written = level.lastModified();
            if (const auto info = ReadWholeFile((o.file + kInfoSuffix).toStdString(), nullptr)) {
                const QStringList lines = QString::fromStdString(*info).split('\n');
                if (!lines.value(0).isEmpty())
                    o.title = lines.value(0);
                o.originalPath = lines.value(1);
            }
            orphans.push_back(std::move(o));
        }
        // Recorded even when no level was found, so that ReleaseOrphans removes the empty folder.
        // Lock and folder share one index in the two lists.
        orphanLocks_.push_back(std::move(lock));
        orphanFolders_.push_back(path);
    }
    return orphans;
}

void RecoveryStore::Discard(const Orphan& orphan) {
    QFile::remove(orphan.file);
    QFile::remove(orphan.file + kInfoSuffix);
}

void RecoveryStore::ReleaseOrphans() {
    for (size_t i = 0; i < orphanFolders_.size(); ++i) {
        const QString& folder = orphanFolders_[i];
        // Counted while the lock is still held. Only level files count, so a stray info file does
        // not keep a folder alive.
        const bool empty = QDir(folder).entryList({"*.kld"}, QDir::Files).isEmpty();
        orphanLocks_[i].reset(); // unlocks
        if (empty)
            QDir(folder).removeRecursively();
    }
    orphanLocks_.clear();
    orphanFolders_.clear();
}

} // namespace keldo
